#include "shell/menu_commands.h"

#include "editors/membership_function_window.h"
#include "editors/rule_editor.h"
#include "editors/variable_fields_dialog.h"
#include "resources/menu_bar.h"
#include "shell/file_choosers.h"
#include "shell/knowledge_base_lifecycle.h"
#include "toolkit/file_kinds.h"
#include "views/control_surface_view.h"
#include "views/evaluator_window.h"

namespace nevra {
namespace {

void start_new_knowledge_base(App& app) {
  clear_knowledge_base(app);
  app.tk.note("Begin creating a new knowledge base");
  open_input_fields_dialog(app);
}

}  // namespace

void quit_application(App& app, Window win) {
  if (app.kb != nullptr) clear_knowledge_base(app);
  app.tk.close_window(win);
}

void do_MENU_BAR_2(App& app, Window win, const CommandData& cmd) {
  // Without a knowledge base (its allocation failed) the task window is
  // closing; no command may touch the missing block.
  if (app.kb == nullptr) return;
  // clang-format off
  switch (cmd.id) {
    case kCmdNew: start_new_knowledge_base(app); break;
    case kCmdOpen: run_open_chooser(app, kFuzzySystemKind); break;
    case kCmdSaveAs: run_save_chooser(app, kFuzzySystemKind); break;
    case kCmdClose: clear_knowledge_base(app); break;
    case kCmdCreateTextFile: run_save_chooser(app, kPrintKind); break;
    case kCmdQuit: quit_application(app, win); break;
    case kCmdAbout: app.tk.about_box(); break;
    case kCmdCrispInputs: open_input_fields_dialog(app); break;
    case kCmdInputMfs: open_input_mf_window(app); break;
    case kCmdCrispOutputs: open_output_fields_dialog(app); break;
    case kCmdOutputMfs: open_output_mf_window(app); break;
    case kCmdRules: open_rule_editor(app); break;
    case kCmdEvaluator: open_evaluator_window(app); break;
    case kCmdControlSurface: open_control_surface(app); break;
    case kCmdVarda: run_save_chooser(app, kVardaKind); break;
    case kCmdTolma: run_save_chooser(app, kTolmaKind); break;
    case kCmdSerin: run_save_chooser(app, kSerinKind); break;
    case kCmdKadex: run_save_chooser(app, kKadexKind); break;
    case kCmdAnsiC: run_save_chooser(app, kAnsiCKind); break;
    // The QX kernel's rule limit is checked by the chooser of its kind.
    case kCmdTemplate: run_save_chooser(app, kQxTemplateKind); break;
    default: app.tk.error("do_MENU_BAR_2(): unsupported case"); break;
  }
  // clang-format on
}

}  // namespace nevra
