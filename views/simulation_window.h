// The Simulation window (WIN_509): the knowledge base's controllers in a
// closed loop with a plant file, side by side. The user opens a plant (and,
// optionally, the original design the knowledge base was imported from),
// presses Run, and reads the plots, the values at the slider's time and the
// summary table. Run again simulates the knowledge base as it is then, so
// an edit shows at once. Long runs advance a few thousand steps per redraw
// and show their progress; Stop ends them and keeps the last complete run.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Opens a new Simulation window as a child of the task window and returns
// at once.
void open_simulation_window(App& app);

// Steps a running simulation advances per redraw of its window.
constexpr int kSimulationStepsPerRedraw = 2000;

}  // namespace nevra
