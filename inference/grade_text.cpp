/*
 * Scales a grade to tenths and rounds: 242 gives 9.49 and "0.9", 243 gives 9.53 and "1.0".
 */
#include "inference/grade_text.h"

#include "kb/scaled_domain.h"

namespace nevra {

std::string grade_text(std::int16_t grade) {
  const float tenths_per_grade = static_cast<float>(10.0 / 255);
  const int tenths = round_half_away(static_cast<float>(grade * tenths_per_grade));
  if (tenths == 10) return "1.0";
  return "0." + std::to_string(tenths);
}

}  // namespace nevra
