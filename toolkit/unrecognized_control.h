#pragma once

#include "toolkit/toolkit.h"

namespace nevra {

// The error box for a control id a handler of resource `resource_id` does
// not handle: Unrecognized control in "DLG_101".
void report_unrecognized_control(Toolkit& tk, int resource_id);

}  // namespace nevra
