/*
 * Pins down the integer results of mapping crisp values to the 0..255 domain and back, of encoding
 * a trapezoid as two points and two slopes, and of rescaling a whole knowledge base. The
 * conversions use float arithmetic, so the tables also fix how halves and near halves come out.
 */
#include "kb/scaled_domain.h"

#include <gtest/gtest.h>

namespace nevra {
namespace {

struct ConversionCase {
  int value, min, max, expected;
};

// The value is (value - min) * 255 / (max - min), rounded: 30 in 0..100 gives 76.5, so 77. Nothing
// is clamped, hence -26 and 281. On paper 41 in 0..20910 is exactly 0.5, yet 0 is expected, so
// reordering the float arithmetic can break this case. An empty range gives 0 at its minimum and
// 255 above it.
TEST(ScaledDomain, ToScaled) {
  const ConversionCase cases[] = {
      {30, 0, 100, 77},
      {50, 0, 100, 128},
      {-10, -100, 100, 115},
      {0, 0, 100, 0},
      {100, 0, 100, 255},
      {-10, 0, 100, -26},
      {110, 0, 100, 281},
      {41, 0, 20910, 0},
      {5, 5, 5, 0},
      {6, 5, 5, 255},
      {-100, -100, 100, 0},
      {100, -100, 100, 255},
      {-32768, -32768, 32767, 0},
      {32767, -32768, 32767, 255},
      {0, -32768, 32767, 128},
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_scaled(c.value, c.min, c.max), c.expected)
        << c.value << " in " << c.min << ".." << c.max;
}

// The inverse mapping: 168 * 100 / 255 = 65.88 gives 66. Values above 255 go past the maximum, and
// an empty range gives its minimum.
TEST(ScaledDomain, ToCrisp) {
  const ConversionCase cases[] = {
      {168, 0, 100, 66},   {255, 0, 100, 100}, {0, 0, 100, 0},       {179, 8190, 25733, 20504},
      {1000, 0, 100, 392}, {77, 7, 7, 7},      {0, -100, 100, -100}, {255, -32768, 32767, 32767},
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_crisp(c.value, c.min, c.max), c.expected)
        << c.value << " in " << c.min << ".." << c.max;
}

TEST(ScaledDomain, RoundHalfAway) {
  EXPECT_EQ(round_half_away(2.5f), 3);
  EXPECT_EQ(round_half_away(-2.5f), -3);
  EXPECT_EQ(round_half_away(-0.4f), 0);
  EXPECT_EQ(round_half_away(76.5f), 77);
  EXPECT_EQ(round_half_away(-76.5f), -77);
}

struct EncodeCase {
  int min, max;
  int p[4];
  int expected[4];  // point1, slope1, point2, slope2
};

// A slope is 255 over the unrounded scaled width, at most 255, and 0 for a vertical edge: 90 to
// 100 in 0..1000 is 2.55 wide, so 100. Points round unlike to_scaled: -37.78 gives -37, which fits
// adding a half and dropping the fraction.
TEST(ScaledDomain, EncodeInputMf) {
  const EncodeCase cases[] = {
      {0, 100, {20, 40, 60, 80}, {51, 5, 153, 5}},
      {0, 100, {0, 0, 30, 60}, {0, 0, 77, 3}},
      {0, 1000, {10, 11, 90, 100}, {3, 255, 23, 100}},
      {16981, 17008, {16977, 16995, 17000, 17005}, {-37, 1, 179, 5}},
      {-10668, -10655, {-10706, -10680, -10660, -10656}, {-744, 0, 157, 3}},
      {0, 255, {-3, 0, 10, 20}, {-2, 85, 10, 26}},
      {7, 7, {7, 7, 7, 7}, {0, 0, 0, 0}},
      // A zero range scales by 1.0 here; to_scaled's 255 would give -509, 1, 255, 1.
      {7, 7, {5, 7, 8, 10}, {-1, 128, 1, 128}},
  };
  for (const auto& c : cases) {
    KnowledgeBase kb;
    kb.set_input_min(2, c.min);
    kb.set_input_max(2, c.max);
    // The counts stay 0, so the encoding must work from the range and points alone.
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(2, 5, k, c.p[k]);
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(encode_input_mf(kb, 2, 5, f), c.expected[f])
          << "field " << f << " of " << c.p[0] << "," << c.p[1] << "," << c.p[2] << "," << c.p[3]
          << " in " << c.min << ".." << c.max;
  }
}

TEST(ScaledDomain, RescaleTouchesOnlySlotsInUse) {
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.num_input_mfs[0] = 1;
  kb.set_input_max(0, 100);
  const int p[4] = {20, 40, 60, 80};
  for (int k = 0; k < 4; ++k) {
    kb.set_input_mf_point(0, 0, k, p[k]);
    // Term 1 gets the same points, so a rescale running past the count would turn its 99 into 51.
    kb.set_input_mf_point(0, 1, k, p[k]);
  }
  kb.set_input_mf_scaled(0, 1, 0, 99);  // beyond the count: kept
  kb.num_outputs = 1;
  kb.num_output_mfs[0] = 3;
  kb.set_output_max(0, 100);
  kb.set_output_mf_point(0, 1, 0, 50);
  kb.set_output_mf_point(0, 2, 0, 100);
  rescale_knowledge_base(kb);
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 0), 51);
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 1), 5);
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 2), 153);
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 3), 5);
  EXPECT_EQ(kb.input_mf_scaled(0, 1, 0), 99);
  EXPECT_EQ(kb.output_mf_scaled(0, 0, 0), 0);
  EXPECT_EQ(kb.output_mf_scaled(0, 1, 0), 128);
  EXPECT_EQ(kb.output_mf_scaled(0, 2, 0), 255);

  // With all counts 0, rescaling must change nothing.
  KnowledgeBase empty;
  KnowledgeBase before = empty;
  rescale_knowledge_base(empty);
  EXPECT_TRUE(empty == before);
}

}  // namespace
}  // namespace nevra
