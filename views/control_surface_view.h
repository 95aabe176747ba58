// The control surface: the axes dialog (DLG_105), which asks for the other
// variables' constants (DLG_106), sweeps the axis input and opens a
// surface window (WIN_504).
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Runs the axes dialog; returns when it has closed.
void open_control_surface(App& app);

}  // namespace nevra
