// The Fidelity Report window (WIN_520): how far the 8-bit engine lies from
// the float model of the knowledge base and, when it came from an import
// in this session, from the imported design. A table of figures for the
// chosen output, a plot along one input with the other inputs at the
// evaluator's crisp values, "Show in Evaluator" to move the evaluator to
// the worst point, and the suggestions for flagged edges, applied as one
// change of the knowledge base.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Opens the window, or brings the open one to the front. The report is
// measured when it opens and again whenever the knowledge base has changed
// by the time the window is redrawn.
void open_fidelity_window(App& app);

}  // namespace nevra
