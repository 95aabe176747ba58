// The program's main entry on a given toolkit.
#pragma once

#include "toolkit/toolkit.h"

namespace nevra {

// The configuration handed to the toolkit: menu bar 1064, about box 107,
// and the application's names.
AppConfig nevra_config();

// Builds the program state and the task window handler and runs the
// toolkit's event loop until the task window has been destroyed. Returns
// the toolkit's exit status, or 1 when the program could not start (its
// knowledge base could not be allocated).
int run_nevra(Toolkit& tk);

}  // namespace nevra
