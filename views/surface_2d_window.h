// The heat-map window of the two-input surface (WIN_515). It keeps its axes
// and the held inputs' crisp values, recomputes its samples whenever the
// knowledge base differs from the one they came from, and redraws to the
// window's size. The mouse shows the inputs and the output under it in the
// status line; a click sets the two inputs in the evaluator when that is
// open. Buttons export the picture as PNG and the samples as CSV.
#pragma once

#include "inference/inference.h"
#include "toolkit/app.h"
#include "views/surface_2d_plot.h"

namespace nevra {

// Opens a window for `axes` with the other inputs held at held.crisp_inputs;
// returns at once. It is listed in app.surface_2d_windows while it is open.
void open_surface_2d_window(App& app, const Surface2DAxes& axes, const InferenceState& held);

// Asks every open two-input surface window to redraw (recomputing first when
// the knowledge base has changed).
void invalidate_surface_2d_windows(App& app);

}  // namespace nevra
