// The Control Surface Constant dialog (DLG_106): asks for the constant value
// of one input or output.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// The variable the dialog asks for.
struct SurfaceConstantRequest {
  bool input;    // an input, else an output
  int variable;  // its index
};

// Runs the dialog; returns when it has closed. OK stores an in-range value
// in crisp_inputs or crisp_outputs (an out-of-range one is reported and the
// old value kept). Returns true when the user cancelled.
bool ask_surface_constant(App& app, SurfaceConstantRequest request);

}  // namespace nevra
