// Undo and Redo of committed changes: every kind of step, the item texts,
// the modified mark at the saved state, and the history's lifetime.
#include <gtest/gtest.h>

#include <functional>

#include "document_fixture.h"
#include "resources/dlg_115_win_515_surface_2d.h"
#include "resources/win_501_502_membership_functions.h"
#include "resources/win_503_evaluator.h"
#include "toolkit/commit_change.h"

namespace nevra {
namespace {

using UndoTest = DocumentTest;

// name is the text expected after "&Undo " and "Re&do ", and take makes the matching change
// through the fixture's own editing helpers.
struct StepCase {
  const char* name;
  std::function<void(DocumentTest&)> take;
};

// Each step is taken, undone and redone before the next one, so the changes pile up on one
// knowledge base and the history ends with all six. The closing loop then walks back through them
// to the opened file.
TEST_F(UndoTest, EveryKindOfStepIsUndoneAndRedoneWithItsName) {
  const StepCase steps[] = {
      {"Edit Crisp Inputs", [](DocumentTest& t) { t.rename_input_in_crisp_inputs("air"); }},
      {"Edit Crisp Outputs", [](DocumentTest& t) { t.rename_output_in_crisp_outputs("blow"); }},
      {"Edit Rules", [](DocumentTest& t) { t.delete_first_rule(); }},
      {"Store Input Membership Functions", [](DocumentTest& t) { t.store_input_mf_name("warm"); }},
      {"Store Output Membership Functions",
       [](DocumentTest& t) { t.store_output_mf_name("quick"); }},
      {"Import", [](DocumentTest& t) { t.import_without_rules(); }},
  };
  open_example("room_fan.nvb");
  for (const StepCase& step : steps) {
    SCOPED_TRACE(step.name);
    // before and after are copies by value, so later commands that alter *app.kb leave them as
    // they were.
    const KnowledgeBase before = *app.kb;
    step.take(*this);
    const KnowledgeBase after = *app.kb;
    // A step that changed nothing would let the undo and redo comparisons pass without proving
    // anything, so the loop stops here.
    ASSERT_FALSE(before == after);
    EXPECT_EQ(tk.menu_text(kCmdUndo), std::string("&Undo ") + step.name);
    EXPECT_TRUE(tk.menu_enabled(kCmdUndo));
    EXPECT_FALSE(tk.menu_enabled(kCmdRedo));
    tk.command(kCmdUndo);
    EXPECT_TRUE(*app.kb == before);
    EXPECT_EQ(tk.menu_text(kCmdRedo), std::string("Re&do ") + step.name);
    EXPECT_TRUE(tk.menu_enabled(kCmdRedo));
    tk.command(kCmdRedo);
    EXPECT_TRUE(*app.kb == after);
    // Once the only undone step is redone, the item falls back to its bare text and is disabled.
    EXPECT_EQ(tk.menu_text(kCmdRedo), "Re&do");
    EXPECT_FALSE(tk.menu_enabled(kCmdRedo));
  }
  // The steps undo in reverse order, back to the file as opened.
  for (int i = 5; i >= 0; --i) {
    // The loop starts at 5, the last index of steps, so its start has to grow with the table. The
    // item names the step about to be undone, which is why the text is checked before the command.
    EXPECT_EQ(tk.menu_text(kCmdUndo), std::string("&Undo ") + steps[i].name);
    tk.command(kCmdUndo);
  }
  EXPECT_EQ(tk.menu_text(kCmdUndo), "&Undo");
  EXPECT_FALSE(tk.menu_enabled(kCmdUndo));
  EXPECT_STREQ(app.kb->input_name(0), "temp");
  EXPECT_EQ(app.kb->num_rules, 2);
}

TEST_F(UndoTest, ANewChangeDropsWhatCouldBeRedone) {
  open_example("room_fan.nvb");
  rename_input_in_crisp_inputs("air");
  tk.command(kCmdUndo);
  ASSERT_TRUE(tk.menu_enabled(kCmdRedo));
  delete_first_rule();
  EXPECT_FALSE(tk.menu_enabled(kCmdRedo));
  EXPECT_EQ(tk.menu_text(kCmdRedo), "Re&do");
  // The command is sent although its item is disabled, so the handler itself must cope with an
  // empty redo list.
  tk.command(kCmdRedo);  // nothing to redo: nothing changes
  EXPECT_STREQ(app.kb->input_name(0), "temp");
  EXPECT_EQ(app.kb->num_rules, 1);
  // The undone rename is gone from the history too: one step is left.
  tk.command(kCmdUndo);
  EXPECT_EQ(app.kb->num_rules, 2);
  EXPECT_FALSE(tk.menu_enabled(kCmdUndo));
}

// The mark depends on where the history stands relative to the last save. With the opened file as
// state 0, the rename leads to state 1 and undo back to 0, which is clean. After saving at 1,
// deleting a rule and undoing returns to 1, clean again, and one more undo reaches 0, which now
// counts as modified.
TEST_F(UndoTest, TheModifiedMarkIsClearedAtTheSavedStateOnly) {
  open_example("room_fan.nvb");
  rename_input_in_crisp_inputs("air");
  tk.command(kCmdUndo);
  EXPECT_EQ(app.kb->modified, 0);
  EXPECT_EQ(title(), "room_fan.nvb - NEVRA");
  tk.command(kCmdRedo);
  EXPECT_EQ(app.kb->modified, 1);
  EXPECT_EQ(title(), "*room_fan.nvb - NEVRA");
  // Saved after the rename: the state before it is now an unsaved one.
  tk.command(kCmdSave);
  delete_first_rule();
  tk.command(kCmdUndo);
  EXPECT_EQ(app.kb->modified, 0);
  tk.command(kCmdUndo);
  EXPECT_EQ(app.kb->modified, 1);
  EXPECT_EQ(title(), "*room_fan.nvb - NEVRA");
  tk.command(kCmdRedo);
  EXPECT_EQ(app.kb->modified, 0);
}

// Each round builds a history of one step: the second rename drops the undone first one. Saving
// does not empty that history, as the assert after it shows, so it is New or Open that clears it.
TEST_F(UndoTest, NewAndOpenClearTheHistory) {
  for (int command : {kCmdNew, kCmdOpen}) {
    SCOPED_TRACE(command);
    open_example("room_fan.nvb");
    rename_input_in_crisp_inputs("air");
    tk.command(kCmdUndo);
    rename_output_in_crisp_outputs("blow");
    tk.command(kCmdSave);
    ASSERT_TRUE(tk.menu_enabled(kCmdUndo));
    if (command == kCmdNew) {
      // The callback does nothing, so dialog 101, which New brings up, is left without any input.
      tk.queue_dialog(101, [](ScriptedToolkit&, Window) {});
      tk.command(kCmdNew);
    } else {
      open_example("water_tank.nvb");
    }
    EXPECT_FALSE(tk.menu_enabled(kCmdUndo));
    EXPECT_FALSE(tk.menu_enabled(kCmdRedo));
    EXPECT_EQ(tk.menu_text(kCmdUndo), "&Undo");
  }
}

TEST_F(UndoTest, AnOpenWindowShowsTheRestoredStateAtOnce) {
  open_example("room_fan.nvb");
  // The change is committed directly, with "Import" serving only as the step's name. The window is
  // opened after it, so it first shows "icy" and has to go back to "cold" on undo.
  commit_change(app, "Import", [](KnowledgeBase& kb) { kb.set_input_mf_name(0, 0, "icy"); });
  tk.command(kCmdInputMfs);
  ASSERT_EQ(tk.text(tk.find(501), mf_grid::kFirstName), "icy");
  tk.command(kCmdUndo);
  // The window is looked up again by its resource id because undo may replace it, which would
  // leave an earlier handle stale.
  const Window shown = tk.find(501);
  ASSERT_NE(shown, Window::none);
  EXPECT_EQ(tk.text(shown, mf_grid::kFirstName), "cold");
}

TEST_F(UndoTest, EveryOpenWindowIsShownAgainOnTheRestoredState) {
  open_example("water_tank.nvb");
  import_without_rules();
  // The editors and the evaluator load the knowledge base when they open,
  // so they are opened again; the fidelity report measures when redrawn.
  const int reopened[] = {kInputMfWindowId, kOutputMfWindowId, kEvaluatorWindowId};
  for (int command : {kCmdInputMfs, kCmdOutputMfs, kCmdEvaluator, kCmdFidelityReport})
    tk.command(command);
  // The script for the axes dialog has to be queued before the command that opens it. Pressing OK
  // there is what brings up the surface window.
  tk.queue_dialog(kSurface2DDialogId,
                  [](ScriptedToolkit& t, Window d) { t.press(d, surface_2d_axes::kOk); });
  tk.command(kCmdControlSurface2D);
  std::vector<Window> before;
  // These handles are kept to show that undo closes the old windows. The same resource ids must
  // then find open ones.
  for (int res_id : reopened) before.push_back(tk.find(res_id));
  // Clearing the log here ensures that the invalidate calls found below come from the undo and not
  // from opening the windows.
  tk.clear_log();
  tk.command(kCmdUndo);
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(reopened[i]);
    EXPECT_FALSE(tk.is_open(before[i]));
    EXPECT_NE(tk.find(reopened[i]), Window::none);
  }
  EXPECT_NE(tk.transcript_of("invalidate(WIN_520)"), "");
  EXPECT_NE(tk.transcript_of("invalidate(WIN_515)"), "");
}

TEST(ChangeHistory, KeepsTheNewestStepsAndStillFindsTheSavedState) {
  ChangeHistory history;
  KnowledgeBase kb;
  history.clear();
  // The bound is inclusive, so kMaxSteps + 6 steps are recorded and steps 1 to 6 fall out. Undoing
  // everything left stops at the state before step 7, where num_rules is 6, and step 7 is the next
  // to redo.
  for (std::size_t i = 0; i <= ChangeHistory::kMaxSteps + 5; ++i) {
    KnowledgeBase after = kb;
    after.num_rules = static_cast<std::int16_t>(i + 1);
    history.record("step " + std::to_string(i + 1), kb, after);
    kb = after;
  }
  int undone = 0;
  while (history.can_undo()) {
    history.undo(kb);
    ++undone;
  }
  EXPECT_EQ(undone, static_cast<int>(ChangeHistory::kMaxSteps));
  EXPECT_EQ(kb.num_rules, 6);  // the oldest five steps were dropped
  EXPECT_EQ(kb.modified, 1);   // the saved (empty) state is no longer reachable
  EXPECT_EQ(history.redo_name(), "step 7");
}

}  // namespace
}  // namespace nevra
