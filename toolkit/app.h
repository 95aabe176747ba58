// The program-wide state every dialog and window works on. One App lives
// as long as the program; tests make their own with a scripted toolkit.
#pragma once

#include <span>
#include <vector>

#include "codegen/targets.h"
#include "inference/inference.h"
#include "kb/knowledge_base.h"
#include "toolkit/control_surface_state.h"
#include "toolkit/file_kinds.h"
#include "toolkit/plot_tables.h"
#include "toolkit/toolkit.h"

namespace nevra {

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
  std::vector<Window> surface_windows;

  // The file kinds the choosers dispatch through.
  std::span<const OutputTarget> save_kinds = output_targets();
  std::span<const OpenKind> open_kinds = standard_open_kinds();
  // Set when the knowledge base could not be allocated at start: the task
  // window closed at once and the program ends with a failure status.
  bool start_failed = false;
};

}  // namespace nevra
