// Behaviour of the Edit Input Fields (DLG_101) and Edit Output Fields
// (DLG_102) dialogs against the scripted toolkit. Most cases run for both
// kinds; the knowledge base is read through plain per-kind accessors so a
// mixed-up accessor in the dialog's kind table shows up here.
#include "editors/variable_fields_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/term_text.h"
#include "resources/dlg_101_102_variable_fields.h"
#include "support/scripted_toolkit.h"
#include "toolkit/app.h"

namespace nevra {
namespace {

using namespace variable_fields;
using Driver = ScriptedToolkit::DialogDriver;

// One row of accessors per dialog kind, so a single test body can drive either dialog and then
// read the knowledge base without going through the dialog's own tables. The integer accessors
// return plain int, which keeps comparisons with literals and gtest's failure output simple.
struct KindCase {
  const char* label;
  int res_id;
  const char* res_name;
  int max_variables;
  void (*open)(App&);
  int (*count)(const KnowledgeBase&);
  int (*mf_count)(const KnowledgeBase&, int);
  int (*max_mfs)(const KnowledgeBase&);
  std::string (*name)(const KnowledgeBase&, int);
  std::string (*units)(const KnowledgeBase&, int);
  int (*min)(const KnowledgeBase&, int);
  int (*max)(const KnowledgeBase&, int);
  int (*point)(const KnowledgeBase&, int, int);  // P1 or the singleton position
  void (*set_point)(KnowledgeBase&, int, int, std::int16_t);
  void (*set_mf_name)(KnowledgeBase&, int, int, const char*);
  std::string (*term)(const KnowledgeBase&, int variable, int mf);  // a rule term on it
};

// The initialisers are positional and must follow the order of the fields in KindCase. Several
// neighbours have the same signature (name and units; min and max; count and max_mfs), so swapping
// two of them still compiles and only shows up as a test reading the wrong value.
const KindCase kInputs = {
    "Inputs",
    101,
    "DLG_101",
    8,
    open_input_fields_dialog,
    [](const KnowledgeBase& kb) { return int{kb.num_inputs}; },
    [](const KnowledgeBase& kb, int i) { return int{kb.num_input_mfs[i]}; },
    [](const KnowledgeBase& kb) { return int{kb.max_input_mfs}; },
    [](const KnowledgeBase& kb, int i) { return std::string(kb.input_name(i)); },
    [](const KnowledgeBase& kb, int i) { return std::string(kb.input_units(i)); },
    [](const KnowledgeBase& kb, int i) { return int{kb.input_min(i)}; },
    [](const KnowledgeBase& kb, int i) { return int{kb.input_max(i)}; },
    [](const KnowledgeBase& kb, int i, int m) { return int{kb.input_mf_point(i, m, 0)}; },
    [](KnowledgeBase& kb, int i, int m, std::int16_t v) { kb.set_input_mf_point(i, m, 0, v); },
    [](KnowledgeBase& kb, int i, int m, const char* n) { kb.set_input_mf_name(i, m, n); },
    [](const KnowledgeBase& kb, int i, int m) {
      // The code packs the variable's slot and the membership function's number, and the text is
      // built from whatever names those slots hold now. That makes it a probe for what an existing
      // rule term means after slots have moved.
      return antecedent_term_text(kb, antecedent_code(i, m));
    },
};

// Mirrors kInputs for outputs: the limit is 4 instead of 8, point 0 is the singleton position, and
// terms are consequents.
const KindCase kOutputs = {
    "Outputs",
    102,
    "DLG_102",
    4,
    open_output_fields_dialog,
    [](const KnowledgeBase& kb) { return int{kb.num_outputs}; },
    [](const KnowledgeBase& kb, int o) { return int{kb.num_output_mfs[o]}; },
    [](const KnowledgeBase& kb) { return int{kb.max_output_mfs}; },
    [](const KnowledgeBase& kb, int o) { return std::string(kb.output_name(o)); },
    [](const KnowledgeBase& kb, int o) { return std::string(kb.output_units(o)); },
    [](const KnowledgeBase& kb, int o) { return int{kb.output_min(o)}; },
    [](const KnowledgeBase& kb, int o) { return int{kb.output_max(o)}; },
    [](const KnowledgeBase& kb, int o, int m) { return int{kb.output_mf_point(o, m, 0)}; },
    [](KnowledgeBase& kb, int o, int m, std::int16_t v) { kb.set_output_mf_point(o, m, 0, v); },
    [](KnowledgeBase& kb, int o, int m, const char* n) { kb.set_output_mf_name(o, m, n); },
    [](const KnowledgeBase& kb, int o, int m) {
      return consequent_term_text(kb, consequent_code(o, m));
    },
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of KindCase.
// Without it a failing case would print its parameter as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }

// gtest builds a new fixture for each test and kind, so every case starts with an empty knowledge
// base and an empty toolkit log. Tests usually set up with make_variables(), adjust the knowledge
// base directly, play a dialog through run() and then inspect kb.
class VariableFieldsDialog : public ::testing::TestWithParam<KindCase> {
 protected:
  // The dialog reaches the knowledge base through this pointer, so it has to be set before open()
  // is called. The fixture keeps ownership.
  VariableFieldsDialog() { app.kb = &kb; }

  const KindCase& kind() const { return GetParam(); }
  // Plays the user of the dialog with `driver`, then checks that every
  // queued answer was used.
  void run(Driver driver) {
    // The driver has to be queued first: open() plays the whole dialog and returns once it has
    // closed, which is why the two checks below can follow it directly. A driver therefore has to
    // end with OK, Cancel or a close event.
    tk.queue_dialog(kind().res_id, std::move(driver));
    kind().open(app);
    EXPECT_EQ(tk.pending_answers(), 0u);
    EXPECT_EQ(tk.find(kind().res_id), Window::none) << "the dialog is still open";
  }
  // Gives the knowledge base `n` variables named V0, V1, ... with range
  // 0..100 through the dialog, so each kind sets up the same way.
  void make_variables(int n) {
    // Add makes the new variable the current one, so the typed text lands in it. Min and Units are
    // left at 0 and "~"; the third variable, for example, reads "V2|0|100|~". `n` must not exceed
    // max_variables, because Add is disabled at the limit.
    run([n](ScriptedToolkit& t, Window d) {
      for (int i = 0; i < n; ++i) {
        t.press(d, kAdd);
        t.type(d, kName, "V" + std::to_string(i));
        t.type(d, kMax, "100");
      }
      t.press(d, kOk);
    });
    // OK sets the modified flag and the setup leaves its own calls in the log. Both are reset so
    // that a test sees only what its own dialog did.
    kb.modified = 0;
    tk.clear_log();
  }
  // Joins the four text fields as name|min|max|units, so one comparison covers the variable on
  // show.
  std::string fields(Window d) const {
    return tk.text(d, kName) + "|" + tk.text(d, kMin) + "|" + tk.text(d, kMax) + "|" +
           tk.text(d, kUnits);
  }

  // The order of declaration matters: app is constructed from tk, and members are destroyed in
  // reverse, so app goes before the toolkit and the knowledge base it refers to.
  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
};

TEST_P(VariableFieldsDialog, OpensOnAnEmptyKnowledgeBaseWithOnlyAddEnabled) {
  run([this](ScriptedToolkit& t, Window d) {
    EXPECT_TRUE(t.lines(d, kSelector).empty());
    EXPECT_EQ(t.selection(d, kSelector), -1);
    EXPECT_EQ(fields(d), "~|0|0|~");
    // The list offers 1 to 8, so an entry's index is the count minus one: index 0 means one
    // membership function and index 4 means five. An index of -1 means nothing is selected.
    EXPECT_EQ(t.lines(d, kMfCount),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(t.selection(d, kMfCount), -1);
    for (int id : {kDelete, kName, kMin, kMax, kUnits, kMfCount})
      EXPECT_FALSE(t.enabled(d, id)) << id;
    EXPECT_TRUE(t.enabled(d, kAdd));
    t.press(d, kCancel);
  });
  // Both lists are filled between suspend and resume.
  const std::string name = kind().res_name;
  // Control 8 is the variable selector, which gets no list_add here because there are no
  // variables; control 16 is the membership function count. The comparison covers the exact order
  // of calls, so moving a clear inside the suspended stretch would fail it.
  EXPECT_EQ(tk.transcript_of("list_"),
            "list_clear(" + name + ":8)\n" + "list_suspend(" + name + ":8)\n" + "list_resume(" +
                name + ":8)\n" + "list_clear(" + name + ":16)\n" + "list_suspend(" + name +
                ":16)\n" + "list_add(" + name + ":16,-1,\"1\")\n" + "list_add(" + name +
                ":16,-1,\"2\")\n" + "list_add(" + name + ":16,-1,\"3\")\n" + "list_add(" + name +
                ":16,-1,\"4\")\n" + "list_add(" + name + ":16,-1,\"5\")\n" + "list_add(" + name +
                ":16,-1,\"6\")\n" + "list_add(" + name + ":16,-1,\"7\")\n" + "list_add(" + name +
                ":16,-1,\"8\")\n" + "list_resume(" + name + ":16)\n");
}

// Steps through every count up to the limit. Each new variable must become the selected one, start
// with placeholder text and one membership function (index 0), and have its fields enabled.
TEST_P(VariableFieldsDialog, AddUpToTheLimitDisablesAddAndDeleteEnablesItAgain) {
  run([this](ScriptedToolkit& t, Window d) {
    for (int i = 0; i < kind().max_variables; ++i) {
      ASSERT_TRUE(t.enabled(d, kAdd)) << i;
      t.press(d, kAdd);
      EXPECT_EQ(t.selection(d, kSelector), i);
      EXPECT_EQ(t.selection(d, kMfCount), 0);
      EXPECT_EQ(fields(d), "~|0|0|~");
      for (int id : {kDelete, kName, kMin, kMax, kUnits, kMfCount}) EXPECT_TRUE(t.enabled(d, id));
    }
    EXPECT_FALSE(t.enabled(d, kAdd));
    EXPECT_EQ(t.lines(d, kSelector).size(), static_cast<std::size_t>(kind().max_variables));
    t.press(d, kDelete);
    EXPECT_TRUE(t.enabled(d, kAdd));
    t.press(d, kOk);
  });
  // One variable was deleted after filling up, which leaves 7 inputs or 3 outputs. The count of 1
  // is the default from Add, as the driver never touches that list.
  EXPECT_EQ(kind().count(kb), kind().max_variables - 1);
  EXPECT_EQ(kind().mf_count(kb, 0), 1);
  EXPECT_EQ(kind().name(kb, 0), "~");
}

// Max is raised to Min; the two are not swapped. With 10 and 5 the range becomes 10..10, so 50, -7
// and the untouched zeros all end up at 10, in all eight slots although only one is counted.
TEST_P(VariableFieldsDialog, MinAboveMaxOnOkNotesItAndForcesRangeAndPoints) {
  make_variables(1);
  // Points are written straight into the knowledge base between the two dialogs, so the second
  // dialog has something outside the new range to correct.
  kind().set_point(kb, 0, 0, 50);
  kind().set_point(kb, 0, 3, -7);
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 0);
    t.type(d, kMin, "10");
    t.type(d, kMax, "5");
    t.press(d, kOk);
  });
  EXPECT_EQ(tk.transcript_of("note("),
            "note(\"NEVRA requires that Min 10 <= Max 5: Max forced to 10\")\n");
  EXPECT_EQ(kind().min(kb, 0), 10);
  EXPECT_EQ(kind().max(kb, 0), 10);
  for (int m = 0; m < 8; ++m) EXPECT_EQ(kind().point(kb, 0, m), 10) << m;
}

// The range is 0..100 and only slot 0 is below the count. The values 120 and 150 come down to 100,
// -5 goes up to 0, and 42 is kept. Moving points gives no note, unlike a Min above Max.
TEST_P(VariableFieldsDialog, OkMovesPointsIntoTheRangeAlsoInSlotsAboveTheCount) {
  make_variables(1);
  kind().set_point(kb, 0, 0, 120);
  kind().set_point(kb, 0, 1, -5);
  kind().set_point(kb, 0, 6, 150);  // above the count of 1
  kind().set_point(kb, 0, 7, 42);
  run([](ScriptedToolkit& t, Window d) { t.press(d, kOk); });
  EXPECT_EQ(tk.transcript_of("note("), "");
  EXPECT_EQ(kind().point(kb, 0, 0), 100);
  EXPECT_EQ(kind().point(kb, 0, 1), 0);
  EXPECT_EQ(kind().point(kb, 0, 6), 100);
  EXPECT_EQ(kind().point(kb, 0, 7), 42);
}

TEST_P(VariableFieldsDialog, DeletingTheSecondShiftsLaterSlotsAndRulesFollowTheSlots) {
  // Comes to 4 for both kinds, which for outputs is a full table. The checks below address slots
  // up to 3 by number, so a smaller n would not do.
  const int n = std::min(4, kind().max_variables);
  make_variables(n);
  // All variables share the membership function name, so the term text checked at the end can
  // differ only through the variable's name.
  for (int i = 0; i < n; ++i) kind().set_mf_name(kb, i, 0, "m");
  run([this, n](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 1);
    t.press(d, kDelete);
    // After deleting slot 1 the selection stays at index 1, which now holds the former V2.
    EXPECT_EQ(fields(d), "V2|0|100|~");
    EXPECT_EQ(t.selection(d, kSelector), 1);
    std::vector<std::string> expected;
    for (int i = 0; i < n; ++i)
      if (i != 1) expected.push_back("V" + std::to_string(i));
    EXPECT_EQ(t.lines(d, kSelector), expected);
    t.press(d, kOk);
  });
  // V2 and V3 move down one slot, and slot 3 is reset rather than left as a stale copy: its Max
  // was 100 and its count 1, and both read 0 afterwards.
  EXPECT_EQ(kind().count(kb), n - 1);
  EXPECT_EQ(kind().name(kb, 1), "V2");
  EXPECT_EQ(kind().name(kb, 2), "V3");
  EXPECT_EQ(kind().name(kb, 3), "~");
  EXPECT_EQ(kind().max(kb, 3), 0);
  EXPECT_EQ(kind().mf_count(kb, 3), 0);
  // A term that named the third variable (slot 2) now names the former fourth.
  EXPECT_EQ(kind().term(kb, 2, 0), "V3 IS m");
}

// When the last slot is deleted there is no successor to show, so the current variable becomes the
// one before it. Different counts are given to V1 and V2 so that a count selector still showing
// the deleted variable would be noticed.
TEST_P(VariableFieldsDialog, DeletingTheLastShowsTheNewLastSelectedInBothSelectors) {
  make_variables(3);
  run([this](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 2);
    t.choose(d, kMfCount, 4);  // V2 gets 5 membership functions
    t.choose(d, kSelector, 1);
    t.choose(d, kMfCount, 2);  // V1 gets 3
    t.choose(d, kSelector, 2);
    t.press(d, kDelete);
    EXPECT_EQ(fields(d), "V1|0|100|~");
    EXPECT_EQ(t.selection(d, kSelector), 1);
    EXPECT_EQ(t.selection(d, kMfCount), 2);
    t.type(d, kUnits, "mm");  // goes into V1, not into the cleared slot
    t.press(d, kOk);
  });
  EXPECT_EQ(kind().count(kb), 2);
  EXPECT_EQ(kind().units(kb, 1), "mm");
  EXPECT_EQ(kind().units(kb, 2), "~");
  EXPECT_EQ(kind().mf_count(kb, 1), 3);
  EXPECT_EQ(kind().mf_count(kb, 2), 0);
  // The largest count is taken over the variables that remain: V0 has 1 and V1 has 3. The 5 of the
  // deleted V2 must no longer count.
  EXPECT_EQ(kind().max_mfs(kb), 3);
}

// With no variable left the dialog returns to the state it has on an empty knowledge base:
// placeholder text, no selection, and everything except Add and the closing buttons out of use.
TEST_P(VariableFieldsDialog, DeletingTheOnlyVariableDisablesTheFields) {
  make_variables(1);
  run([this](ScriptedToolkit& t, Window d) {
    t.press(d, kDelete);
    EXPECT_EQ(fields(d), "~|0|0|~");
    EXPECT_TRUE(t.lines(d, kSelector).empty());
    EXPECT_EQ(t.selection(d, kMfCount), -1);
    for (int id : {kDelete, kName, kMin, kMax, kUnits, kMfCount}) EXPECT_FALSE(t.enabled(d, id));
    t.press(d, kOk);
  });
  EXPECT_EQ(kind().count(kb), 0);
  EXPECT_EQ(kind().name(kb, 0), "~");
  EXPECT_EQ(kind().max_mfs(kb), 0);
}

// The driver adds, renames, deletes and edits before leaving, so a change written through before
// OK would show in the comparison. The second round, using the close box, can reuse the same
// knowledge base because the first must have left it as it was.
TEST_P(VariableFieldsDialog, CancelAndCloseLeaveTheKnowledgeBaseAndTheFlag) {
  make_variables(2);
  const KnowledgeBase before = kb;
  for (bool use_close_box : {false, true}) {
    run([use_close_box](ScriptedToolkit& t, Window d) {
      t.press(d, kAdd);
      t.type(d, kName, "Extra");
      t.choose(d, kSelector, 0);
      t.press(d, kDelete);
      t.type(d, kMin, "-40");
      if (use_close_box)
        t.send(d, Event::of(EventKind::close));
      else
        t.press(d, kCancel);
    });
    EXPECT_TRUE(kb == before);
    EXPECT_EQ(kb.modified, 0);
  }
}

// OK counts as a modification even if nothing was edited. It also derives the largest membership
// function count anew: the counts are 1 and 6 while the stored maximum is set to a stale 0, and 6
// must come out.
TEST_P(VariableFieldsDialog, OkWithoutChangesSetsTheFlagAndRecomputesTheLargestMfCount) {
  make_variables(2);
  // KindCase can read the counts but has no setter for them, so the fields are written directly
  // for each kind.
  if (kind().res_id == 101) {
    kb.num_input_mfs[1] = 6;
    kb.max_input_mfs = 0;
  } else {
    kb.num_output_mfs[1] = 6;
    kb.max_output_mfs = 0;
  }
  run([](ScriptedToolkit& t, Window d) { t.press(d, kOk); });
  EXPECT_EQ(kb.modified, 1);
  EXPECT_EQ(kind().max_mfs(kb), 6);
  EXPECT_EQ(kind().name(kb, 1), "V1");
}

TEST_P(VariableFieldsDialog, NumberFieldsAreReadTheWayAtolReads) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted, reading stops at the first character that is not a
  // digit, and text without a number gives 0. Values are then cut to 16 bits: 70000 - 65536 =
  // 4464.
  const Case cases[] = {{"warm", 0}, {"  -12x", -12}, {"70000", 4464}, {"+7", 7}, {"", 0}};
  make_variables(1);
  for (const Case& c : cases) {
    run([&c](ScriptedToolkit& t, Window d) {
      t.choose(d, kSelector, 0);
      t.type(d, kMin, c.text);
      // Max is kept above every expected minimum, so Min is never greater than Max and the forcing
      // of the range stays out of the result.
      t.type(d, kMax, "30000");
      t.press(d, kOk);
    });
    EXPECT_EQ(kind().min(kb, 0), c.value) << '"' << c.text << '"';
  }
}

// A tab or a leading blank counts as a blank just like one in the middle. The longest text
// accepted is 39 characters, so the cases use 40, one past the limit.
TEST_P(VariableFieldsDialog, BlankOrOverlongNameOrUnitsIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    int field;
    std::string text;
    std::string note;
  };
  const std::string name_blank =
      "The Name field contains a blank: names and units cannot contain blanks.";
  const std::string units_blank =
      "The Units field contains a blank: names and units cannot contain blanks.";
  const Case cases[] = {
      {kName, "Air temp", name_blank},
      {kName, "Tab\there", name_blank},
      {kName, " lead", name_blank},
      {kUnits, "deg C", units_blank},
      {kName, std::string(40, 'n'),
       "The Name field is longer than 39 characters: please shorten it."},
      {kUnits, std::string(40, 'u'),
       "The Units field is longer than 39 characters: please shorten it."},
  };
  make_variables(1);
  const KnowledgeBase before = kb;
  for (const Case& c : cases) {
    // Cleared for each case, so that the transcript below holds only the notes of the case at
    // hand.
    tk.clear_log();
    run([&](ScriptedToolkit& t, Window d) {
      t.choose(d, kSelector, 0);
      t.type(d, kMin, "-3");
      t.type(d, c.field, c.text);
      // OK and Add both have to take over the fields on show before they proceed, so each must
      // refuse the text. Neither may close the dialog or add an entry.
      for (int id : {kOk, kAdd}) {
        t.press(d, id);
        EXPECT_TRUE(t.is_open(d));
      }
      EXPECT_EQ(t.lines(d, kSelector).size(), 1u) << "Add Input went ahead";
      t.press(d, kCancel);
    });
    // One note per refused press makes two. Cancel does not check the text, otherwise there would
    // be a third.
    const std::string note = "note(\"" + c.note + "\")\n";
    EXPECT_EQ(tk.transcript_of("note("), note + note);
    EXPECT_TRUE(kb == before);
  }
}

// Choosing another variable also takes over the fields first. On refusal the selection goes back
// to 0 and the typed text stays for correction; once it is valid, the same choice goes through and
// shows V1.
TEST_P(VariableFieldsDialog, RefusedTextKeepsTheSelectorOnItsVariable) {
  make_variables(2);
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 0);
    t.type(d, kName, "Air temp");
    t.choose(d, kSelector, 1);
    EXPECT_EQ(t.selection(d, kSelector), 0);
    EXPECT_EQ(t.text(d, kName), "Air temp");
    t.type(d, kName, "Air_temp");
    t.choose(d, kSelector, 1);
    EXPECT_EQ(t.text(d, kName), "V1");
    t.press(d, kOk);
  });
  EXPECT_EQ(kind().name(kb, 0), "Air_temp");
}

// Names and units are single tokens in a fuzzy system file, so an empty one would shift the fields
// after it. The placeholder keeps a token in each position.
TEST_P(VariableFieldsDialog, EmptyNameAndUnitsBecomeThePlaceholder) {
  make_variables(1);
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 0);
    t.type(d, kName, "");
    t.type(d, kUnits, "");
    t.press(d, kOk);
  });
  EXPECT_EQ(kind().name(kb, 0), "~");
  EXPECT_EQ(kind().units(kb, 0), "~");
}

// The dialog edits a copy of the knowledge base. If that copy cannot be allocated it reports the
// error once and closes before anything is changed.
TEST_P(VariableFieldsDialog, MissingWorkingCopyClosesTheDialogUntouched) {
  make_variables(1);
  const KnowledgeBase before = kb;
  tk.fail_alloc(1);
  // run() is not used here because it queues a driver, and with the dialog closing by itself that
  // driver would have nothing to answer.
  kind().open(app);  // no driver: the dialog must close by itself
  EXPECT_EQ(tk.transcript_of("xvt_malloc"), "error(\"xvt_malloc failed\")\n");
  EXPECT_EQ(tk.find(kind().res_id), Window::none);
  EXPECT_TRUE(kb == before);
  EXPECT_EQ(kb.modified, 0);
}

TEST_P(VariableFieldsDialog, UnhandledControlIdShowsTheBoxAndChangesNothing) {
  make_variables(1);
  const KnowledgeBase before = kb;
  run([this](ScriptedToolkit& t, Window d) {
    // Two labels, which have no action, and an id that belongs to no control: each event must give
    // one box, and the dialog goes on with its fields as they were.
    for (int id : {kEditLabel, kMfCountLabel, 99}) t.send(d, Event::button(id));
    EXPECT_EQ(fields(d), "V0|0|100|~");
    t.press(d, kCancel);
  });
  // The transcript does not escape inner quotes, so those around the resource name sit directly
  // against the ones around the message.
  const std::string box =
      "error(\"Unrecognized control in \"" + std::string(kind().res_name) + "\"\")\n";
  EXPECT_EQ(tk.transcript_of("error("), box + box + box);
  EXPECT_TRUE(kb == before);
}

// The labels become the last part of the test names, as in
// BothKinds/VariableFieldsDialog.<test>/Inputs. gtest requires them to be unique and to consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothKinds, VariableFieldsDialog, ::testing::Values(kInputs, kOutputs),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- What only one kind does ----

class InputFieldsDialog : public ::testing::Test {
 protected:
  // These tests fill the knowledge base directly, which also allows states the dialog would not
  // produce itself, such as an input with no membership functions.
  InputFieldsDialog() { app.kb = &kb; }
  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
};

// An input's membership function has four points and each is clamped on its own to 0..100: -5, 20,
// 120, 300 becomes 0, 20, 100, 100. The minimum is left at its initial 0, and all eight slots are
// checked although the count is 1.
TEST_F(InputFieldsDialog, AllFourPointsOfEveryMembershipFunctionAreClamped) {
  kb.num_inputs = 1;
  kb.set_input_max(0, 100);
  kb.num_input_mfs[0] = 1;
  const std::int16_t points[4] = {-5, 20, 120, 300};
  for (int m = 0; m < 8; ++m)
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, points[k]);
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window d) { t.press(d, kOk); });
  open_input_fields_dialog(app);
  for (int m = 0; m < 8; ++m) {
    EXPECT_EQ(kb.input_mf_point(0, m, 0), 0);
    EXPECT_EQ(kb.input_mf_point(0, m, 1), 20);
    EXPECT_EQ(kb.input_mf_point(0, m, 2), 100);
    EXPECT_EQ(kb.input_mf_point(0, m, 3), 100);
  }
}

// The selector's entries are not renamed along with the variable. The typed name is taken over
// into slot 0 when Add is pressed and reaches the knowledge base on OK, while the list goes on
// showing "Level".
TEST_F(InputFieldsDialog, EntriesKeepTheTextTheyWereAddedWith) {
  kb.num_inputs = 1;
  kb.set_input_name(0, "Level");
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window d) {
    // Slot 0 is shown at creation with no selector entry selected.
    EXPECT_EQ(t.text(d, kName), "Level");
    EXPECT_EQ(t.selection(d, kSelector), -1);
    t.type(d, kName, "Height");
    t.press(d, kAdd);
    EXPECT_EQ(t.lines(d, kSelector), (std::vector<std::string>{"Level", "~"}));
    t.press(d, kOk);
  });
  open_input_fields_dialog(app);
  EXPECT_STREQ(kb.input_name(0), "Height");
}

// The delete clears slot 1 and the following Add takes that same slot. Its entry must show the
// cleared name, not the "Flow" that stood there before.
TEST_F(InputFieldsDialog, AnInputAddedAfterADeleteIsListedAsTheClearedSlotItTakes) {
  kb.num_inputs = 2;
  kb.set_input_name(0, "Level");
  kb.set_input_name(1, "Flow");
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 1);
    t.press(d, kDelete);
    t.press(d, kAdd);
    EXPECT_EQ(t.lines(d, kSelector), (std::vector<std::string>{"Level", "~"}));
    EXPECT_EQ(t.text(d, kName), "~");
    t.press(d, kOk);
  });
  open_input_fields_dialog(app);
  EXPECT_STREQ(kb.input_name(1), "~");
}

// Selector index and count differ by one: counts 2 and 4 show as 1 and 3, and choosing index 2
// stores 3. Input 0 keeps its 2, so the largest count drops from 4 to 3.
TEST_F(InputFieldsDialog, MfCountSelectorSetsTheCountOfTheCurrentInputOnly) {
  kb.num_inputs = 2;
  kb.num_input_mfs[0] = 2;
  kb.num_input_mfs[1] = 4;
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window d) {
    EXPECT_EQ(t.selection(d, kMfCount), 1);
    t.choose(d, kSelector, 1);
    EXPECT_EQ(t.selection(d, kMfCount), 3);
    t.choose(d, kMfCount, 2);
    t.press(d, kOk);
  });
  open_input_fields_dialog(app);
  EXPECT_EQ(kb.num_input_mfs[0], 2);
  EXPECT_EQ(kb.num_input_mfs[1], 3);
  EXPECT_EQ(kb.max_input_mfs, 3);
}

// Runs both dialogs in turn on one knowledge base. Each side has a name the other dialog could
// overwrite, so an accessor of the wrong kind would change "Valve" in the first dialog or "Level"
// in the second.
TEST_F(InputFieldsDialog, OutputsAreLeftAloneAndViceVersa) {
  kb.num_outputs = 1;
  kb.set_output_name(0, "Valve");
  tk.queue_dialog(101, [](ScriptedToolkit& t, Window d) {
    t.press(d, kAdd);
    t.type(d, kName, "Level");
    t.press(d, kOk);
  });
  open_input_fields_dialog(app);
  EXPECT_STREQ(kb.output_name(0), "Valve");
  EXPECT_EQ(kb.num_outputs, 1);
  tk.queue_dialog(102, [](ScriptedToolkit& t, Window d) {
    t.choose(d, kSelector, 0);
    t.type(d, kName, "Pump");
    t.press(d, kOk);
  });
  open_output_fields_dialog(app);
  EXPECT_STREQ(kb.input_name(0), "Level");
  EXPECT_STREQ(kb.output_name(0), "Pump");
}

}  // namespace
}  // namespace nevra
