#include "shell/menu_commands.h"

#include "codegen/targets.h"
#include "editors/membership_function_window.h"
#include "editors/rule_editor.h"
#include "editors/variable_fields_dialog.h"
#include "resources/menu_bar.h"
#include "shell/design_files.h"
#include "shell/file_choosers.h"
#include "shell/knowledge_base_lifecycle.h"
#include "shell/knowledge_base_state.h"
#include "views/control_surface_view.h"
#include "views/evaluator_window.h"
#include "views/fidelity_window.h"
#include "views/simulation_window.h"
#include "views/surface_2d_view.h"
#include "views/surface_2d_window.h"

namespace nevra {
namespace {

// The commands that write a file through the save chooser, and the output
// target each writes.
struct SaveCommand {
  int command;
  int kind;
};

// clang-format off
constexpr SaveCommand kSaveCommands[] = {
  {kCmdSaveAs,         kFuzzySystemKind},
  {kCmdCreateTextFile, kPrintKind},
  {kCmdVarda,          kVardaKind},
  {kCmdTolma,          kTolmaKind},
  {kCmdSerin,          kSerinKind},
  {kCmdKadex,          kKadexKind},
  {kCmdAnsiC,          kAnsiCKind},
  {kCmdTemplate,       kQxTemplateKind},  // its chooser checks the QX rule limit
};
// clang-format on

void start_new_knowledge_base(App& app) {
  if (!clear_knowledge_base(app)) return;
  app.tk.note("Begin creating a new knowledge base");
  open_input_fields_dialog(app);
}

}  // namespace

int save_kind_of_command(int command) {
  for (const SaveCommand& row : kSaveCommands)
    if (row.command == command) return row.kind;
  return 0;
}

namespace {

void run_save_command(App& app, int command) {
  if (const int kind = save_kind_of_command(command)) {
    run_save_chooser(app, kind);
  } else {
    app.tk.error("do_MENU_BAR_2(): unsupported case");
  }
}

}  // namespace

void quit_application(App& app, Window win) {
  if (app.kb != nullptr && !clear_knowledge_base(app)) return;  // the user stays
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
    case kCmdSave: save_knowledge_base(app); break;
    case kCmdExport: run_export_chooser(app); break;
    case kCmdUndo: undo_change(app); break;
    case kCmdRedo: redo_change(app); break;
    case kCmdClose: clear_knowledge_base(app); break;
    case kCmdQuit: quit_application(app, win); break;
    case kCmdAbout: app.tk.about_box(); break;
    case kCmdCrispInputs: open_input_fields_dialog(app); break;
    case kCmdInputMfs: open_input_mf_window(app); break;
    case kCmdCrispOutputs: open_output_fields_dialog(app); break;
    case kCmdOutputMfs: open_output_mf_window(app); break;
    case kCmdRules: open_rule_editor(app); break;
    case kCmdEvaluator: open_evaluator_window(app); break;
    case kCmdControlSurface: open_control_surface(app); break;
    case kCmdFidelityReport: open_fidelity_window(app); break;
    case kCmdControlSurface2D: open_control_surface_2d(app); break;
    case kCmdSimulate: open_simulation_window(app); break;
    default: run_save_command(app, cmd.id); break;
  }
  // clang-format on
  // A command may have changed the knowledge base: the two-input surfaces
  // recompute when it has.
  if (app.kb != nullptr) invalidate_surface_2d_windows(app);
}

}  // namespace nevra
