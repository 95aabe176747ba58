// The menu commands of the task window.
#include <gtest/gtest.h>

#include <iostream>

#include "resources/menu_bar.h"
#include "resources/resource.h"
#include "shell_fixture.h"

namespace nevra {
namespace {

using MenuCommandTest = ShellTest;

TEST_F(MenuCommandTest, AnUnknownIdIsReportedAndChangesNothing) {
  make_edits();
  const KnowledgeBase before = *app.kb;
  EXPECT_EQ(run_command(4242), "error(\"do_MENU_BAR_2(): unsupported case\")\n");
  EXPECT_TRUE(*app.kb == before);
}

TEST_F(MenuCommandTest, TemplateRefusesSixtyFourRulesBeforeAnyFileDialog) {
  app.kb->num_rules = 64;
  EXPECT_EQ(run_command(kCmdTemplate),
            "note(\"The QX kernel cannot handle more than 64 rules\")\n");
  app.kb->num_rules = 63;
  tk.queue_save_file(FileDialogResult::cancelled);
  EXPECT_EQ(run_command(kCmdTemplate), "save_file_dlg(\"Save Assembly File as:\",dir=\"" +
                                           start_dir + "\",name=\"Template.asm\")\n");
}

// New clears (asking first when there are unsaved edits), says so, and
// opens Edit Input Fields on the empty knowledge base.
TEST_F(MenuCommandTest, NewClearsThenOpensTheInputFieldsDialog) {
  const std::string opening =
      "note(\"Begin creating a new knowledge base\")\ncreate_res_dialog(DLG_101)\n";
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "with unsaved edits" : "without unsaved edits");
    app.kb->num_inputs = 2;
    if (edited) {
      make_edits();
      tk.queue_ask(1);  // Discard
    }
    int inputs_seen = -1;
    tk.queue_dialog(101, [&](ScriptedToolkit&, Window) { inputs_seen = app.kb->num_inputs; });
    const std::string transcript = run_command(kCmdNew);
    const std::string expected = edited ? kSaveQuestion + opening : opening;
    EXPECT_EQ(transcript.substr(0, expected.size()), expected) << transcript;
    EXPECT_EQ(inputs_seen, 0);
  }
}

TEST_F(MenuCommandTest, CloseClearsWithoutANote) {
  app.kb->num_rules = 3;
  EXPECT_EQ(run_command(kCmdClose), "");
  EXPECT_EQ(app.kb->num_rules, 0);
}

// Each Edit and Evaluate command opens its own dialog or window, and only
// that one: a command that opens its neighbour's (the output fields for
// Crisp Inputs, say) fails here. A modal dialog gets a script only when it
// is the one expected, which closes it at once.
TEST_F(MenuCommandTest, EachEditorAndViewCommandOpensItsOwnResource) {
  struct Row {
    int command;
    int res_id;
    bool modal;
    const char* opened;
  };
  // clang-format off
  const Row rows[] = {
      {kCmdCrispInputs,      101, true,  "create_res_dialog(DLG_101)\n"},
      {kCmdCrispOutputs,     102, true,  "create_res_dialog(DLG_102)\n"},
      {kCmdInputMfs,         501, false, "create_res_window(WIN_501)\n"},
      {kCmdOutputMfs,        502, false, "create_res_window(WIN_502)\n"},
      {kCmdRules,            103, true,  "create_res_dialog(DLG_103)\n"},
      {kCmdEvaluator,        503, false, "create_res_window(WIN_503)\n"},
      {kCmdControlSurface,   105, true,  "create_res_dialog(DLG_105)\n"},
      {kCmdControlSurface2D, 115, true,  "create_res_dialog(DLG_115)\n"},
      {kCmdFidelityReport,   520, false, "create_res_window(WIN_520)\n"},
      {kCmdSimulate,         509, false, "create_res_window(WIN_509)\n"},
  };
  // clang-format on
  app.kb->num_inputs = 2;  // the two-input surface opens on no less
  app.kb->num_outputs = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.opened);
    if (row.modal) tk.queue_dialog(row.res_id, [](ScriptedToolkit&, Window) {});
    tk.clear_log();
    tk.command(row.command);
    EXPECT_EQ(tk.transcript_of("create_res_"), row.opened);
    if (!row.modal) tk.close_window(tk.find(row.res_id));
  }
}

// Every item of the menu bar reaches a command of its own. Dialogs and
// file dialogs get scripted answers that close or cancel them at once.
TEST(MenuBar, EveryItemIsHandled) {
  for (const MenuDef& menu : menu_bar()) {
    for (const MenuItemDef& item : menu.items) {
      if (item.id == 0) continue;
      SCOPED_TRACE(item.text);
      ScriptedToolkit tk;
      App app(tk);
      tk.start(nevra_config(),
               [&](Window w, const Event& e) { return task_window_handler(app, w, e); });
      for (int dialog = 101; dialog <= 106; ++dialog)
        tk.queue_dialog(dialog, [](ScriptedToolkit&, Window) {});
      tk.queue_open_file(FileDialogResult::cancelled);
      tk.queue_save_file(FileDialogResult::cancelled);
      tk.clear_log();
      tk.command(item.id);
      EXPECT_EQ(tk.transcript_of("unsupported case"), "");
      tk.close_window(tk.task_window());
    }
  }
}

}  // namespace
}  // namespace nevra
