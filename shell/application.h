// The program's main entry on a given toolkit.
#pragma once

#include <string>

#include "toolkit/toolkit.h"

namespace nevra {

// The configuration handed to the toolkit: menu bar 1064, about box 107,
// and the application's names.
AppConfig nevra_config();

// Builds the program state and the task window handler and runs the
// toolkit's event loop until the task window has been destroyed. A
// `file_to_open` is opened after the about box, as Open would open it.
// Returns the toolkit's exit status, or 1 when the program could not start
// (its knowledge base could not be allocated).
int run_nevra(Toolkit& tk, const std::string& file_to_open = {});

}  // namespace nevra
