// The program-wide state every dialog and window works on. One App lives
// as long as the program; tests make their own with a scripted toolkit.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codegen/targets.h"
#include "files/read_result.h"
#include "inference/inference.h"
#include "kb/knowledge_base.h"
#include "toolkit/change_history.h"
#include "toolkit/control_surface_state.h"
#include "toolkit/file_kinds.h"
#include "toolkit/plot_tables.h"
#include "toolkit/toolkit.h"

namespace nevra {

class OriginalDesign;

struct App {
  explicit App(Toolkit& toolkit) : tk(toolkit) {}

  Toolkit& tk;
  // The knowledge base, from the task window's create event to its destroy
  // event; nullptr outside that time.
  KnowledgeBase* kb = nullptr;
  InferenceState inference;
  PlotTables plots;
  ControlSurfaceState surface;

  // The open modeless windows (Window::none when closed), so that a second
  // opening brings the open one to the front.
  Window input_mf_window = Window::none;
  Window output_mf_window = Window::none;
  Window evaluator_window = Window::none;
  Window fidelity_window = Window::none;
  std::vector<Window> surface_windows;
  std::vector<Window> surface_2d_windows;
  // Set while the evaluator is open: shows app.inference's crisp inputs in
  // it again after another window changed them.
  std::function<void()> refresh_evaluator;

  // The design the knowledge base was imported from in this session, as
  // fuzzylite evaluates it; null when it was not imported (or has been
  // replaced since). The fidelity report compares with it.
  std::shared_ptr<const OriginalDesign> imported_design;

  // The file kinds the choosers dispatch through.
  std::span<const OutputTarget> save_kinds = output_targets();
  std::span<const OpenKind> open_kinds = standard_open_kinds();
  // The file the knowledge base came from or was last saved to, and its
  // format: where Save writes. Empty after New and Close; an import names
  // it after its source with .nvb, unless that file exists.
  std::string kb_file;
  FileFormat kb_file_format = FileFormat::fuzzy_system;
  // The committed changes that Undo and Redo walk (toolkit/commit_change.h).
  ChangeHistory history;
  // Shows the knowledge base's file, modified flag and history in the task
  // window (its title, the Undo and Redo items). The shell sets it; it is
  // called after every task window event and every committed change.
  std::function<void()> show_knowledge_base_state;
  // A file to open once the task window has started ("" for none).
  std::string file_to_open;

  // Set when the knowledge base could not be allocated at start: the task
  // window closed at once and the program ends with a failure status.
  bool start_failed = false;
};

}  // namespace nevra
