#include "inference/grade_text.h"

#include <gtest/gtest.h>

namespace nevra {
namespace {

// The grades at which each digit starts; the text holds up to the next row.
TEST(GradeText, DigitBands) {
  struct Band {
    int first, last;
    const char* text;
  };
  const Band bands[] = {
      {0, 12, "0.0"},    {13, 38, "0.1"},   {39, 63, "0.2"},   {64, 89, "0.3"},
      {90, 114, "0.4"},  {115, 140, "0.5"}, {141, 165, "0.6"}, {166, 191, "0.7"},
      {192, 216, "0.8"}, {217, 242, "0.9"}, {243, 255, "1.0"},
  };
  for (const auto& band : bands)
    for (int g = band.first; g <= band.last; ++g)
      EXPECT_EQ(grade_text(static_cast<std::int16_t>(g)), band.text) << "grade " << g;
}

}  // namespace
}  // namespace nevra
