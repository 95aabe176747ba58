// Behaviour of the Edit Rules (DLG_103) and Add Rule (DLG_104) dialogs
// against the scripted toolkit.
#include "editors/rule_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "resources/dlg_103_104_rules.h"
#include "support/scripted_toolkit.h"
#include "toolkit/app.h"

namespace nevra {
namespace {

using Lines = std::vector<std::string>;
using Driver = ScriptedToolkit::DialogDriver;

// Inputs Error (Neg, Zero, Pos) and Rate (Slow, Steady, Fast), output
// Valve (Shut, Open), Pump (Off, On) and Fan with no membership functions.
KnowledgeBase controller_kb() {
  // Inputs and outputs differ in their number of membership functions, three against two, so a
  // selector filled from the wrong side shows at once.
  KnowledgeBase kb;
  kb.num_inputs = 2;
  kb.set_input_name(0, "Error");
  kb.set_input_name(1, "Rate");
  const char* in_mfs[2][3] = {{"Neg", "Zero", "Pos"}, {"Slow", "Steady", "Fast"}};
  for (int i = 0; i < 2; ++i) {
    kb.num_input_mfs[i] = 3;
    for (int m = 0; m < 3; ++m) kb.set_input_mf_name(i, m, in_mfs[i][m]);
  }
  kb.num_outputs = 3;
  kb.set_output_name(0, "Valve");
  kb.set_output_name(1, "Pump");
  kb.set_output_name(2, "Fan");
  const char* out_mfs[2][2] = {{"Shut", "Open"}, {"Off", "On"}};
  // The loop stops before output 2, which leaves Fan without functions for the test of an empty
  // function selector.
  for (int o = 0; o < 2; ++o) {
    kb.num_output_mfs[o] = 2;
    for (int m = 0; m < 2; ++m) kb.set_output_mf_name(o, m, out_mfs[o][m]);
  }
  return kb;
}

// Appends a rule to the knowledge base.
void add_rule(KnowledgeBase& kb, std::initializer_list<int> ants, std::initializer_list<int> cons) {
  // The old count is the index of the new rule. Nothing is checked here: callers must stay within
  // kMaxRules rules and kMaxRuleTerms terms on a side.
  const int r = kb.num_rules++;
  kb.num_rule_ants[r] = static_cast<std::int16_t>(ants.size());
  kb.num_rule_cons[r] = static_cast<std::int16_t>(cons.size());
  int j = 0;
  for (int code : ants) kb.set_rule_ant(r, j++, static_cast<std::int16_t>(code));
  j = 0;
  for (int code : cons) kb.set_rule_con(r, j++, static_cast<std::int16_t>(code));
}

// Rule r + 1 of a list: one antecedent on Error with membership function r
// mod 3 and one consequent on Valve, so rules tell themselves apart.
void add_numbered_rules(KnowledgeBase& kb, int n) {
  // Five rules come out as Neg/Shut, Zero/Open, Pos/Shut, Neg/Open, Zero/Shut; the pairs repeat
  // only from the seventh rule on. Each rule takes three lines in the list: its number and two
  // terms.
  for (int r = 0; r < n; ++r)
    add_rule(kb, {antecedent_code(0, r % 3)}, {consequent_code(0, r % 2)});
}

// Holds the knowledge base, the application and the scripted toolkit that the tests share. A test
// prepares kb, queues the scripts for any Add Rule dialogs, and then calls run() with the script
// for Edit Rules.
class RuleEditor : public ::testing::Test {
 protected:
  // app.kb points at the fixture's own kb, so what a test changes in kb before run() is what the
  // dialogs work on, and what they commit is read back from it.
  RuleEditor() : kb(controller_kb()) { app.kb = &kb; }

  // Plays one whole Edit Rules session. The checks after the call require that every queued script
  // was used up, including those for Add Rule, and that neither dialog is still open.
  void run(Driver driver) {
    tk.queue_dialog(103, std::move(driver));
    open_rule_editor(app);
    EXPECT_EQ(tk.pending_answers(), 0u);
    EXPECT_EQ(tk.find(103), Window::none);
    EXPECT_EQ(tk.find(104), Window::none);
  }

  // tk must stay declared before app, which is constructed from it.
  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
};

namespace er = edit_rules;
namespace ar = add_rule;

// ---- Edit Rules ----

TEST_F(RuleEditor, OpensWithNoRulesWithOnlyAddRuleEnabled) {
  run([](ScriptedToolkit& t, Window d) {
    EXPECT_TRUE(t.lines(d, er::kRuleList).empty());
    EXPECT_FALSE(t.enabled(d, er::kDeleteRule));
    EXPECT_TRUE(t.enabled(d, er::kAddRule));
    // The handler gets a selection of -1 with no rule to fall back on; it must neither select a
    // line nor show an error.
    t.choose(d, er::kRuleList, -1);  // a click in the empty list
    EXPECT_TRUE(t.lines(d, er::kRuleList).empty());
    t.press(d, er::kCancel);
  });
  EXPECT_EQ(tk.transcript_of("error("), "");
}

TEST_F(RuleEditor, ListsEveryRuleTermByTermWithTheCurrentNames) {
  // A rule fills one number line plus a line for each term, so these two take 3 and 5 lines. The
  // second has two terms on each side to show AND after both IF and THEN.
  add_rule(kb, {antecedent_code(0, 2)}, {consequent_code(0, 1)});
  add_rule(kb, {antecedent_code(0, 0), antecedent_code(1, 1)},
           {consequent_code(0, 0), consequent_code(1, 1)});
  run([](ScriptedToolkit& t, Window d) {
    EXPECT_EQ(t.lines(d, er::kRuleList),
              (Lines{"1", "IF Error IS Pos", "THEN Valve IS Open", "2", "IF Error IS Neg",
                     "AND Rate IS Steady", "THEN Valve IS Shut", "AND Pump IS On"}));
    EXPECT_EQ(t.selection(d, er::kRuleList), 0);
    EXPECT_TRUE(t.enabled(d, er::kDeleteRule));
    t.press(d, er::kCancel);
  });
  EXPECT_EQ(tk.transcript_of("DLG_103:5"),
            "list_clear(DLG_103:5)\n"
            "list_suspend(DLG_103:5)\n"
            "list_add(DLG_103:5,-1,\"1\")\n"
            "list_add(DLG_103:5,-1,\"IF Error IS Pos\")\n"
            "list_add(DLG_103:5,-1,\"THEN Valve IS Open\")\n"
            "list_add(DLG_103:5,-1,\"2\")\n"
            "list_add(DLG_103:5,-1,\"IF Error IS Neg\")\n"
            "list_add(DLG_103:5,-1,\"AND Rate IS Steady\")\n"
            "list_add(DLG_103:5,-1,\"THEN Valve IS Shut\")\n"
            "list_add(DLG_103:5,-1,\"AND Pump IS On\")\n"
            "list_resume(DLG_103:5)\n"
            "list_set_sel(DLG_103:5,0,1)\n");
}

TEST_F(RuleEditor, ClickingAnyLineOfARuleSelectsItsNumberLine) {
  add_rule(kb, {antecedent_code(0, 0)}, {consequent_code(0, 0)});
  add_rule(kb, {antecedent_code(0, 1), antecedent_code(1, 2)}, {consequent_code(1, 0)});
  add_rule(kb, {antecedent_code(1, 0)}, {consequent_code(0, 1)});
  // Lines: 0 "1", 1-2 its terms, 3 "2", 4-6 its terms, 7 "3", 8-9 its terms.
  const struct {
    int clicked, selected;
  } cases[] = {{6, 3}, {2, 0}, {3, 3}, {9, 7}, {4, 3}, {7, 7}, {1, 0}};
  // All clicks happen in one session, so each starts from the selection the previous one left. The
  // cases jump both up and down, and include clicks on the number lines themselves, which must
  // stay selected.
  run([&](ScriptedToolkit& t, Window d) {
    for (const auto& c : cases) {
      t.choose(d, er::kRuleList, c.clicked);
      EXPECT_EQ(t.selection(d, er::kRuleList), c.selected) << "clicked line " << c.clicked;
    }
    t.press(d, er::kCancel);
  });
}

// Deletion fills the gap with the last rule instead of shifting the rest, so rules 3 and 4 keep
// their numbers and the order of the rules is not preserved.
TEST_F(RuleEditor, DeletingRuleTwoOfFiveMovesTheLastIntoItsSlot) {
  add_numbered_rules(kb, 5);
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, er::kRuleList, 4);  // the antecedent of rule 2
    t.press(d, er::kDeleteRule);
    EXPECT_EQ(t.lines(d, er::kRuleList),
              (Lines{"1", "IF Error IS Neg", "THEN Valve IS Shut",   //
                     "2", "IF Error IS Zero", "THEN Valve IS Shut",  // the former rule 5
                     "3", "IF Error IS Pos", "THEN Valve IS Shut",   //
                     "4", "IF Error IS Neg", "THEN Valve IS Open"}));
    EXPECT_EQ(t.selection(d, er::kRuleList), 3);
    t.press(d, er::kOk);
  });
  ASSERT_EQ(kb.num_rules, 4);
  // The deleted rule 2 and the former rule 5 both have Zero as their antecedent; it is the
  // consequent, Shut instead of Open, that proves the move.
  EXPECT_EQ(kb.rule_ant(1, 0), antecedent_code(0, 1));
  EXPECT_EQ(kb.rule_con(1, 0), consequent_code(0, 0));
  EXPECT_EQ(kb.rule_ant(3, 0), antecedent_code(0, 0));
  EXPECT_EQ(kb.modified, 1);
}

TEST_F(RuleEditor, DeletingTheLastRuleSelectsTheOneBeforeAndTheOnlyRuleEmptiesTheList) {
  add_rule(kb, {antecedent_code(0, 0), antecedent_code(1, 1)}, {consequent_code(0, 0)});
  add_rule(kb, {antecedent_code(0, 1)}, {consequent_code(0, 1)});
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, er::kRuleList, 5);  // the consequent of rule 2
    t.press(d, er::kDeleteRule);
    EXPECT_EQ(t.lines(d, er::kRuleList),
              (Lines{"1", "IF Error IS Neg", "AND Rate IS Steady", "THEN Valve IS Shut"}));
    // The deleted rule was the last, so nothing moved into its slot and the selection falls back
    // to rule 1. The next press needs no click, because it deletes that selected rule.
    EXPECT_EQ(t.selection(d, er::kRuleList), 0);
    t.press(d, er::kDeleteRule);
    EXPECT_TRUE(t.lines(d, er::kRuleList).empty());
    EXPECT_FALSE(t.enabled(d, er::kDeleteRule));
    EXPECT_TRUE(t.enabled(d, er::kAddRule));
    t.press(d, er::kOk);
  });
  EXPECT_EQ(kb.num_rules, 0);
}

TEST_F(RuleEditor, ClearingTheSelectionSelectsTheRuleAgain) {
  add_numbered_rules(kb, 3);
  run([](ScriptedToolkit& t, Window d) {
    t.choose(d, er::kRuleList, 5);
    t.choose(d, er::kRuleList, -1);
    EXPECT_EQ(t.selection(d, er::kRuleList), 3);
    t.press(d, er::kCancel);
  });
}

TEST_F(RuleEditor, DeleteWithoutASelectedRuleIsABadRuleIndex) {
  add_numbered_rules(kb, 2);
  run([](ScriptedToolkit& t, Window d) {
    // Setting the list directly bypasses the handler that would select the rule again, as in the
    // test above. Delete then finds no selection, reports it and must leave both rules alone.
    t.list_set_sel(t.get_ctl_window(d, er::kRuleList), -1, false);  // no event
    t.press(d, er::kDeleteRule);
    EXPECT_EQ(t.lines(d, er::kRuleList).size(), 6u);
    t.press(d, er::kOk);
  });
  EXPECT_EQ(tk.transcript_of("error("), "error(\"bad rule index\")\n");
  EXPECT_EQ(kb.num_rules, 2);
}

TEST_F(RuleEditor, AddRuleIsDisabledAtTwoHundredRulesUntilOneIsDeleted) {
  // Fills the knowledge base exactly to its limit, so one more rule would have no slot.
  add_numbered_rules(kb, kMaxRules);
  run([](ScriptedToolkit& t, Window d) {
    EXPECT_FALSE(t.enabled(d, er::kAddRule));
    t.press(d, er::kDeleteRule);
    EXPECT_TRUE(t.enabled(d, er::kAddRule));
    t.press(d, er::kCancel);
  });
  // The deletion showed only in the dialog; Cancel brings back the full count.
  EXPECT_EQ(kb.num_rules, kMaxRules);
}

TEST_F(RuleEditor, CancelLeavesTheRulesAndTheFlagAndOkAlwaysSetsTheFlag) {
  add_numbered_rules(kb, 3);
  // One rule is added and one deleted below, so the count ends at 3 either way. Only comparing the
  // whole knowledge base shows that Cancel dropped both changes.
  const KnowledgeBase before = kb;
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    t.choose(d, ar::kVariable, 1);
    t.choose(d, ar::kMf, 0);
    t.press(d, ar::kThen);
    t.choose(d, ar::kVariable, 0);
    t.choose(d, ar::kMf, 1);
    t.press(d, ar::kOk);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    t.press(d, er::kDeleteRule);
    t.press(d, er::kCancel);
  });
  EXPECT_TRUE(kb == before);
  EXPECT_EQ(kb.modified, 0);
  // This session changes nothing, yet OK still marks the knowledge base as modified: the flag
  // records that OK was pressed, not that a rule differs.
  run([](ScriptedToolkit& t, Window d) { t.press(d, er::kOk); });
  EXPECT_TRUE(kb.num_rules == 3);
  EXPECT_EQ(kb.modified, 1);
}

TEST_F(RuleEditor, UnhandledControlIdsShowTheBoxOfTheirDialog) {
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    // The events go straight to the handler. Two of the ids belong to static texts and 42 to no
    // control in the Add Rule table, and each must bring up its own box.
    for (int id : {ar::kConnective, ar::kIsLabel, 42}) t.send(d, Event::button(id));
    t.send(d, Event::list_select(ar::kRuleLines));  // the rule being built: ignored
    t.press(d, ar::kCancel);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.send(d, Event::button(6));
    t.press(d, er::kAddRule);
    t.press(d, er::kCancel);
  });
  // Four boxes in order: one from Edit Rules, then three from Add Rule. A fifth would mean that
  // the list selection was not ignored.
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Unrecognized control in \"DLG_103\"\")\n"
            "error(\"Unrecognized control in \"DLG_104\"\")\n"
            "error(\"Unrecognized control in \"DLG_104\"\")\n"
            "error(\"Unrecognized control in \"DLG_104\"\")\n");
}

// ---- Add Rule ----

// Chooses variable v and membership function m in the Add Rule selectors.
void pick(ScriptedToolkit& t, Window d, int v, int m) {
  // The variable must come first: choosing it refills the function selector and clears its
  // selection, so the reverse order would leave the term incomplete.
  t.choose(d, ar::kVariable, v);
  t.choose(d, ar::kMf, m);
}

TEST_F(RuleEditor, AndAndThenOkMakesThreeAntecedentsAndOneConsequent) {
  add_numbered_rules(kb, 1);
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    // One rule exists, so the rule being built is headed by the number 2.
    EXPECT_EQ(t.lines(d, ar::kRuleLines), Lines{"2"});
    EXPECT_EQ(t.lines(d, ar::kVariable), (Lines{"Error", "Rate"}));
    // The functions of input 0 are listed from the start, though no variable is selected yet.
    EXPECT_EQ(t.lines(d, ar::kMf), (Lines{"Neg", "Zero", "Pos"}));
    EXPECT_EQ(t.text(d, ar::kConnective), "IF");
    pick(t, d, 1, 2);
    EXPECT_EQ(t.lines(d, ar::kMf), (Lines{"Slow", "Steady", "Fast"}));
    t.press(d, ar::kAnd);
    EXPECT_EQ(t.text(d, ar::kConnective), "AND");
    pick(t, d, 0, 1);
    t.press(d, ar::kAnd);
    pick(t, d, 0, 0);
    // THEN stores the pending term as the last antecedent and then switches both selectors to the
    // outputs.
    t.press(d, ar::kThen);
    EXPECT_EQ(t.text(d, ar::kConnective), "THEN");
    EXPECT_EQ(t.lines(d, ar::kVariable), (Lines{"Valve", "Pump", "Fan"}));
    EXPECT_EQ(t.lines(d, ar::kMf), (Lines{"Shut", "Open"}));
    pick(t, d, 1, 1);
    t.press(d, ar::kOk);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    // The list is brought up to date by the next click in it, wherever it is.
    EXPECT_EQ(t.lines(d, er::kRuleList).size(), 3u);
    t.choose(d, er::kRuleList, 1);
    EXPECT_EQ(t.lines(d, er::kRuleList),
              (Lines{"1", "IF Error IS Neg", "THEN Valve IS Shut", "2", "IF Rate IS Fast",
                     "AND Error IS Zero", "AND Error IS Neg", "THEN Pump IS On"}));
    EXPECT_EQ(t.selection(d, er::kRuleList), 3);
    t.press(d, er::kOk);
  });
  // Each term reaches the list when the button after it is pressed: two by AND, one by THEN, and
  // the consequent by OK.
  EXPECT_EQ(tk.transcript_of("DLG_104:5"),
            "list_add(DLG_104:5,-1,\"2\")\n"
            "list_add(DLG_104:5,-1,\"IF Rate IS Fast\")\n"
            "list_add(DLG_104:5,-1,\"AND Error IS Zero\")\n"
            "list_add(DLG_104:5,-1,\"AND Error IS Neg\")\n"
            "list_add(DLG_104:5,-1,\"THEN Pump IS On\")\n");
  ASSERT_EQ(kb.num_rules, 2);
  EXPECT_EQ(kb.num_rule_ants[1], 3);
  EXPECT_EQ(kb.num_rule_cons[1], 1);
  // Input 1 with membership function 2 is 0x11; output 1 with function 1 is 0x89.
  EXPECT_EQ(kb.rule_ant(1, 0), 0x11);
  EXPECT_EQ(kb.rule_ant(1, 1), 0x08);
  EXPECT_EQ(kb.rule_ant(1, 2), 0x00);
  EXPECT_EQ(kb.rule_con(1, 0), 0x89);
}

// The label before the selectors names the connective of the next term,
// on the consequent side as on the antecedent side.
TEST_F(RuleEditor, TheConnectiveLabelFollowsEveryTermOnBothSides) {
  // Each step picks a term, presses a button and names the label expected afterwards. Variable
  // numbers count inputs up to THEN and outputs after it, so 1 means Rate in the first step and
  // Pump in the third.
  const struct {
    int variable, mf, button;
    const char* label;
  } steps[] = {
      {1, 0, ar::kAnd, "AND"},
      {0, 2, ar::kThen, "THEN"},
      {1, 1, ar::kAnd, "AND"},
      {0, 0, ar::kAnd, "AND"},
  };
  tk.queue_dialog(104, [&](ScriptedToolkit& t, Window d) {
    EXPECT_EQ(t.text(d, ar::kConnective), "IF");
    for (const auto& step : steps) {
      pick(t, d, step.variable, step.mf);
      t.press(d, step.button);
      EXPECT_EQ(t.text(d, ar::kConnective), step.label)
          << "after the term " << step.variable << "," << step.mf;
    }
    // The label tells the connective of the coming term, so the lines lag one step behind it: the
    // label AND after the first step appears in the second term's line.
    EXPECT_EQ(t.lines(d, ar::kRuleLines), (Lines{"1", "IF Rate IS Slow", "AND Error IS Pos",
                                                 "THEN Pump IS On", "AND Valve IS Shut"}));
    t.press(d, ar::kCancel);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    t.press(d, er::kCancel);
  });
}

TEST_F(RuleEditor, ThenThenOkMakesOneAntecedentAndOneConsequentStoredAsTheirCodes) {
  // Only the count is set: the test looks at the stored codes and not at the names.
  kb.num_output_mfs[2] = 2;  // give Fan its two functions
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    pick(t, d, 1, 2);
    t.press(d, ar::kThen);
    pick(t, d, 2, 1);
    t.press(d, ar::kOk);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    // The dialog opened without rules and with Delete disabled. Adding one enables it at once,
    // before any click has refilled the list.
    EXPECT_TRUE(t.enabled(d, er::kDeleteRule));
    t.press(d, er::kOk);
  });
  ASSERT_EQ(kb.num_rules, 1);
  EXPECT_EQ(kb.num_rule_ants[0], 1);
  EXPECT_EQ(kb.num_rule_cons[0], 1);
  EXPECT_EQ(kb.rule_ant(0, 0), 0x11);
  // 0x80 for a consequent, 1 * 8 for the function and 2 for Fan give 0x8A.
  EXPECT_EQ(kb.rule_con(0, 0), 0x8A);
}

TEST_F(RuleEditor, NoSideGetsANinthTerm) {
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    pick(t, d, 0, 1);
    // AND keeps the selection, so one pick supplies the same term seven times; repeated terms are
    // accepted. With seven stored, the eighth can only be added by THEN, or by OK on the
    // consequent side.
    for (int j = 0; j < kMaxRuleTerms - 1; ++j) t.press(d, ar::kAnd);
    EXPECT_FALSE(t.enabled(d, ar::kAnd));
    EXPECT_TRUE(t.enabled(d, ar::kThen));
    t.press(d, ar::kThen);  // the eighth antecedent
    pick(t, d, 1, 0);
    for (int j = 0; j < kMaxRuleTerms - 1; ++j) t.press(d, ar::kAnd);
    EXPECT_FALSE(t.enabled(d, ar::kAnd));
    EXPECT_TRUE(t.enabled(d, ar::kOk));
    t.press(d, ar::kOk);  // the eighth consequent
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    t.press(d, er::kOk);
  });
  ASSERT_EQ(kb.num_rules, 1);
  EXPECT_EQ(kb.num_rule_ants[0], kMaxRuleTerms);
  EXPECT_EQ(kb.num_rule_cons[0], kMaxRuleTerms);
  // Index 7 is the eighth term, the one stored by THEN and OK rather than by AND.
  EXPECT_EQ(kb.rule_ant(0, 7), antecedent_code(0, 1));
  EXPECT_EQ(kb.rule_con(0, 7), consequent_code(1, 0));
}

TEST_F(RuleEditor, NoTermIsMadeWithoutBothSelections) {
  // Writes the enabled buttons as three characters, for AND, THEN and OK in that order, with '-'
  // for a disabled one: "AT-" means that only OK is disabled.
  auto states = [](ScriptedToolkit& t, Window d) {
    return std::string(t.enabled(d, ar::kAnd) ? "A" : "-") + (t.enabled(d, ar::kThen) ? "T" : "-") +
           (t.enabled(d, ar::kOk) ? "O" : "-");
  };
  tk.queue_dialog(104, [&](ScriptedToolkit& t, Window d) {
    EXPECT_EQ(states(t, d), "---");
    t.choose(d, ar::kMf, 0);  // a function of input 0, but no input chosen
    EXPECT_EQ(states(t, d), "---");
    t.choose(d, ar::kVariable, 1);  // refills the functions without a selection
    EXPECT_EQ(t.selection(d, ar::kMf), -1);
    EXPECT_EQ(states(t, d), "---");
    t.choose(d, ar::kMf, 1);
    // OK stays disabled on the antecedent side, since a rule needs a consequent before it can be
    // finished.
    EXPECT_EQ(states(t, d), "AT-");
    t.press(d, ar::kThen);
    // THEN clears both selections along with the switch to the outputs, so a new term must be
    // chosen before any button works again.
    EXPECT_EQ(states(t, d), "---");
    t.choose(d, ar::kVariable, 2);  // Fan has no membership functions
    EXPECT_TRUE(t.lines(d, ar::kMf).empty());
    EXPECT_EQ(states(t, d), "---");
    pick(t, d, 0, 0);
    // On the consequent side THEN stays disabled and OK takes its turn: the rule can be extended
    // or finished.
    EXPECT_EQ(states(t, d), "A-O");
    t.press(d, ar::kCancel);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    EXPECT_FALSE(t.enabled(d, er::kDeleteRule));
    t.press(d, er::kOk);
  });
  EXPECT_EQ(kb.num_rules, 0);
}

TEST_F(RuleEditor, WithoutInputsNothingCanBeAdded) {
  // Empties the knowledge base in place, so app.kb still points at it.
  kb.clear();
  tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
    EXPECT_TRUE(t.lines(d, ar::kVariable).empty());
    EXPECT_TRUE(t.lines(d, ar::kMf).empty());
    for (int id : {ar::kAnd, ar::kThen, ar::kOk}) EXPECT_FALSE(t.enabled(d, id));
    EXPECT_EQ(t.text(d, ar::kConnective), "IF");
    // send() delivers the event although the button is disabled, so the handler itself has to
    // refuse the missing term. Only the number line may remain in the list.
    t.send(d, Event::button(ar::kThen));  // even a stray press adds nothing
    EXPECT_EQ(t.lines(d, ar::kRuleLines), Lines{"1"});
    t.press(d, ar::kCancel);
  });
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    t.press(d, er::kOk);
  });
  EXPECT_EQ(kb.num_rules, 0);
}

TEST_F(RuleEditor, RulesAddedWithoutAClickInBetweenAllReachTheList) {
  add_numbered_rules(kb, 1);
  // mf is captured by value because the returned script runs later, when the dialog opens, after
  // this call has ended.
  auto one_term_rule = [](int mf) {
    return [mf](ScriptedToolkit& t, Window d) {
      pick(t, d, 0, mf);
      t.press(d, ar::kThen);
      pick(t, d, 0, 1);
      t.press(d, ar::kOk);
    };
  };
  auto cancel = [](ScriptedToolkit& t, Window d) { t.press(d, ar::kCancel); };
  // Scripts for the same dialog are used in the order they are queued, one for each press of Add
  // Rule: add, cancel, add, add.
  tk.queue_dialog(104, one_term_rule(1));
  tk.queue_dialog(104, cancel);
  tk.queue_dialog(104, one_term_rule(2));
  tk.queue_dialog(104, one_term_rule(0));
  run([](ScriptedToolkit& t, Window d) {
    t.press(d, er::kAddRule);
    t.press(d, er::kAddRule);  // cancelled: the rule added before must still be listed
    // Two presses of Add Rule lie behind this click and only the first added a rule. The cancelled
    // one must not drop the pending refresh.
    t.choose(d, er::kRuleList, 0);
    EXPECT_EQ(t.lines(d, er::kRuleList), (Lines{"1", "IF Error IS Neg", "THEN Valve IS Shut", "2",
                                                "IF Error IS Zero", "THEN Valve IS Open"}));
    EXPECT_EQ(t.selection(d, er::kRuleList), 3);
    t.press(d, er::kAddRule);
    t.press(d, er::kAddRule);
    t.choose(d, er::kRuleList, 1);
    // Four rules of three lines each. Rules 3 and 4 came since the last refresh, and their number
    // lines are 6 and 9; the earlier one is selected.
    EXPECT_EQ(t.lines(d, er::kRuleList).size(), 12u);
    // The number line of the first rule added since the list was built.
    EXPECT_EQ(t.selection(d, er::kRuleList), 6);
    t.press(d, er::kOk);
  });
  EXPECT_EQ(kb.num_rules, 4);
}

// ---- Leaving the dialogs ----

// The two ways out that commit nothing: Cancel and the window's close box.
// The dialog's own handler must close it at once.
const Driver kLeaveBy[] = {
    [](ScriptedToolkit& t, Window d) { t.press(d, er::kCancel); },  // both dialogs' id 2
    [](ScriptedToolkit& t, Window d) { t.send(d, Event::of(EventKind::close)); },
};
// Lets the same Cancel script leave either dialog; with different ids it would press the wrong
// control in Add Rule.
static_assert(er::kCancel == ar::kCancel);

TEST_F(RuleEditor, CancelAndTheCloseBoxOfEditRulesLeaveTheRulesAndTheFlag) {
  add_numbered_rules(kb, 3);
  const KnowledgeBase before = kb;
  for (const Driver& leave : kLeaveBy) {
    // Queued anew in each round, since a script is used up by the dialog it drives.
    tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
      pick(t, d, 1, 0);
      t.press(d, ar::kThen);
      pick(t, d, 0, 1);
      t.press(d, ar::kOk);
    });
    run([&](ScriptedToolkit& t, Window d) {
      t.press(d, er::kAddRule);
      t.press(d, er::kDeleteRule);
      leave(t, d);
      // Checked inside the script, directly after leaving, so a dialog that closes only later does
      // not pass.
      EXPECT_FALSE(t.is_open(d));
    });
    EXPECT_TRUE(kb == before);
    EXPECT_EQ(kb.modified, 0);
  }
}

// Left halfway through, Add Rule adds nothing, and the next Add Rule
// builds its own rule in the same slot.
TEST_F(RuleEditor, CancelAndTheCloseBoxOfAddRuleAddNoRule) {
  add_numbered_rules(kb, 1);
  const KnowledgeBase before = kb;
  for (const Driver& leave : kLeaveBy) {
    // Each way out starts from the same single rule, because the round before it ended with a rule
    // added.
    kb = before;
    tk.queue_dialog(104, [&](ScriptedToolkit& t, Window d) {
      pick(t, d, 1, 2);
      // AND stores Rate IS Fast and keeps it selected, so THEN stores it a second time. The
      // abandoned rule thus has two antecedents and one consequent, more than the rule built next.
      t.press(d, ar::kAnd);
      t.press(d, ar::kThen);
      pick(t, d, 1, 1);
      t.press(d, ar::kAnd);  // OK is enabled: the rule could be finished
      leave(t, d);
      EXPECT_FALSE(t.is_open(d));
    });
    tk.queue_dialog(104, [](ScriptedToolkit& t, Window d) {
      pick(t, d, 0, 2);
      t.press(d, ar::kThen);
      pick(t, d, 0, 1);
      t.press(d, ar::kOk);
    });
    run([](ScriptedToolkit& t, Window d) {
      t.press(d, er::kAddRule);
      // The click would bring an added rule into the list; three lines show that rule 1 is still
      // alone.
      t.choose(d, er::kRuleList, 0);
      EXPECT_EQ(t.lines(d, er::kRuleList).size(), 3u);
      t.press(d, er::kAddRule);
      t.press(d, er::kOk);
    });
    ASSERT_EQ(kb.num_rules, 2);
    // A count of 1 on each side shows that no term of the abandoned rule was left in the slot.
    EXPECT_EQ(kb.num_rule_ants[1], 1);
    EXPECT_EQ(kb.num_rule_cons[1], 1);
    EXPECT_EQ(kb.rule_ant(1, 0), antecedent_code(0, 2));
    EXPECT_EQ(kb.rule_con(1, 0), consequent_code(0, 1));
  }
}

}  // namespace
}  // namespace nevra
