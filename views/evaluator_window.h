#pragma once

#include "toolkit/app.h"

namespace nevra {

// The Fuzzy Logic Evaluator window (WIN_503); modeless, returns at once.
void open_evaluator_window(App& app);

}  // namespace nevra
