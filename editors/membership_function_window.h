#pragma once

#include "toolkit/app.h"

namespace nevra {

// The membership function windows WIN_501 (inputs) and WIN_502 (outputs); modeless, return at once.
void open_input_mf_window(App& app);
void open_output_mf_window(App& app);

}  // namespace nevra
