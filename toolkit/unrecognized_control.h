#pragma once

#include <string>
#include <string_view>

#include "toolkit/toolkit.h"

namespace nevra {

// The error box for a control id a handler does not handle:
// Unrecognized control in "DLG_101".
inline void report_unrecognized_control(Toolkit& tk, std::string_view resource_name) {
  tk.error("Unrecognized control in \"" + std::string(resource_name) + "\"");
}

}  // namespace nevra
