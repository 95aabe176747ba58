#pragma once

#include <cstdint>
#include <string>

namespace nevra {

// A grade 0..255 as one decimal digit of membership: "0.0" .. "0.9", "1.0".
std::string grade_text(std::int16_t grade);

}  // namespace nevra
