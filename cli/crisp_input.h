// Crisp input values given on the command line or in a log, brought into
// an input's range as the evaluator window brings its crisp inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nevra::cli {

// x into [min, max] as the evaluator clamps (clamp_into of range_clamp.h).
std::int16_t clamp_to_input(long long x, std::int16_t min, std::int16_t max);

// A decimal number ("12", "-3.5", "2.5e1", spaces around it allowed) as
// a crisp input: rounded half away from zero to an integer (2.5 -> 3,
// -2.5 -> -3), then clamped into [min, max]. Nothing when the text is
// empty, not a number, or infinite or NaN.
std::optional<std::int16_t> crisp_input_from_text(std::string_view text, std::int16_t min,
                                                  std::int16_t max);

}  // namespace nevra::cli
