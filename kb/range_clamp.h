// Clamping a value into a variable's range, as the evaluator and every
// field that holds a point does.
#pragma once

#include <type_traits>

namespace nevra {

// A value below `low` becomes `low`, otherwise one above `high` becomes
// `high`. Unlike std::clamp this is defined for low > high (a range typed
// backwards), where `low` wins. The value's type is the result's type.
template <typename T>
constexpr T clamp_into(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace nevra
