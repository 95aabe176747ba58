#pragma once

#include "toolkit/app.h"

namespace nevra {

// The Edit Input Fields (DLG_101) and Edit Output Fields (DLG_102) dialogs; modal, return when
// closed.
void open_input_fields_dialog(App& app);
void open_output_fields_dialog(App& app);

}  // namespace nevra
