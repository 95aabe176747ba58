// The Control Surface Constant dialog (DLG_106): asks for the constant value
// of app.surface.asked_variable, an input when app.surface.asking_for_inputs
// is set, else an output.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Runs the dialog; returns when it has closed. OK stores an in-range value
// in crisp_inputs or crisp_outputs (an out-of-range one is reported and the
// old value kept); Cancel sets app.surface.cancelled.
void ask_surface_constant(App& app);

}  // namespace nevra
