// The program-wide state every dialog and window works on. One App lives
// as long as the program; tests make their own with a scripted toolkit.
#pragma once

#include <vector>

#include "app/toolkit.h"
#include "inference/inference.h"
#include "kb/knowledge_base.h"
#include "views/control_surface_state.h"
#include "views/plot_tables.h"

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
};

}  // namespace nevra
