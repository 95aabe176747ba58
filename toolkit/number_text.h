// Numbers in edit fields: shown with "%d", read back the way atol parses
// (leading white space, optional sign, digits up to the first other
// character, 0 without digits), keeping the low 16 bits as a signed value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nevra {

std::string int_text(int value);        // "%d"
std::string fixed2_text(double value);  // "%4.2f"
std::int16_t parse_int16(std::string_view text);

}  // namespace nevra
