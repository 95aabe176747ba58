/*
 * Carries out the user's steps for DocumentTest through the same menu commands, dialogs and
 * windows a user would work with. For a modal dialog the script is queued first, since the dialog
 * runs inside the menu command. The membership function windows are modeless, so there the command
 * comes first and the open window is then looked up and filled in.
 */
#include "document_fixture.h"

#include "resources/dlg_101_102_variable_fields.h"
#include "resources/dlg_103_104_rules.h"
#include "resources/win_501_502_membership_functions.h"

namespace nevra {

namespace {
// The script holds its own copy of the name because it runs later, when the menu command opens the
// dialog.
void rename_in_fields_dialog(ScriptedToolkit& tk, int res_id, const std::string& name) {
  tk.queue_dialog(res_id, [name](ScriptedToolkit& t, Window d) {
    t.type(d, variable_fields::kName, name);
    t.press(d, variable_fields::kOk);
  });
}

void store_mf_name(ScriptedToolkit& tk, int command, int res_id, int store_id,
                   const std::string& name) {
  tk.command(command);
  const Window win = tk.find(res_id);
  // A failed ASSERT leaves this helper only; the calling step returns normally and the test
  // carries on with the failure recorded.
  ASSERT_NE(win, Window::none);
  tk.type(win, mf_grid::kFirstName, name);
  tk.press(win, store_id);
  ASSERT_FALSE(tk.is_open(win));  // Store closes the window
}
}  // namespace

void DocumentTest::rename_input_in_crisp_inputs(const std::string& name) {
  rename_in_fields_dialog(tk, 101, name);
  tk.command(kCmdCrispInputs);
}

void DocumentTest::rename_output_in_crisp_outputs(const std::string& name) {
  rename_in_fields_dialog(tk, 102, name);
  tk.command(kCmdCrispOutputs);
}

void DocumentTest::delete_first_rule() {
  // Row 0 is the first rule. The dialog is left with OK, so the deletion is committed to the
  // knowledge base.
  tk.queue_dialog(103, [](ScriptedToolkit& t, Window d) {
    t.choose(d, edit_rules::kRuleList, 0);
    t.press(d, edit_rules::kDeleteRule);
    t.press(d, edit_rules::kOk);
  });
  tk.command(kCmdRules);
}

void DocumentTest::store_input_mf_name(const std::string& name) {
  store_mf_name(tk, kCmdInputMfs, 501, win_501::kStore, name);
}

void DocumentTest::store_output_mf_name(const std::string& name) {
  store_mf_name(tk, kCmdOutputMfs, 502, win_502::kStore, name);
}

}  // namespace nevra
