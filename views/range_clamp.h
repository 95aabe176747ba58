#pragma once

namespace nevra {

// A value below `low` becomes `low`, otherwise one above `high` becomes
// `high`. Unlike std::clamp this is defined for low > high (a range typed
// backwards), where `low` wins.
constexpr int clamp_into(int value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace nevra
