// The two-input control surface: the Control Surface 2-D dialog (DLG_115)
// chooses the horizontal and vertical inputs and the output, shows the
// other inputs at the evaluator's crisp values, and opens a heat-map window
// (WIN_515) with them.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Runs the dialog; returns when it has closed. A knowledge base with fewer
// than two inputs or no output gets a note instead.
void open_control_surface_2d(App& app);

}  // namespace nevra
