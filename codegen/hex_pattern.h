#pragma once

#include <cstdint>

namespace nevra {

// A stored 16-bit value as the unsigned pattern that "%x" prints: -1 gives
// ffff, 300 gives 12c.
constexpr unsigned hex_pattern(std::int16_t value) { return static_cast<std::uint16_t>(value); }

}  // namespace nevra
