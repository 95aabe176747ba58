/*
 * Checks which input points a fidelity run visits. make_sampling_plan chooses between a full grid
 * and pair sweeps followed by a hypercube, and SamplePoints turns a running index into stored
 * input values under that plan. The tests therefore pin the index order as well as the values, and
 * check that the hypercube is stratified, repeatable from its seed and not correlated between
 * inputs.
 */
#include "interop/fidelity_sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "interop/fidelity_fixtures.h"

namespace nevra {
namespace {

// point() writes into storage the caller provides, so the vector is sized to the number of inputs
// first.
std::vector<std::int16_t> point_of(const SamplePoints& points, long long k) {
  std::vector<std::int16_t> p(points.num_inputs());
  points.point(k, p);
  return p;
}

TEST(FidelitySampling, UpToTwoInputsTheFullGrid) {
  const KnowledgeBase one = testing::ramp_kb();
  EXPECT_EQ(SamplePoints(one, make_sampling_plan(one, 100000)).size(), 255);

  KnowledgeBase two = testing::three_input_kb();
  // Cutting the count hides input c. Rules that name it remain, which does no harm here because
  // the points are generated without evaluating rules.
  two.num_inputs = 2;
  const SamplingPlan plan = make_sampling_plan(two, 100000);
  EXPECT_TRUE(plan.full_grid);
  const SamplePoints points(two, plan);
  ASSERT_EQ(points.size(), 65025);
  // Steps run from the minimum to the maximum, both included; input 0 first.
  EXPECT_EQ(point_of(points, 0), (std::vector<std::int16_t>{0, -50}));
  EXPECT_EQ(point_of(points, 254), (std::vector<std::int16_t>{100, -50}));
  EXPECT_EQ(point_of(points, 255), (std::vector<std::int16_t>{0, -50 + 0}));  // 100/254 -> 0
  // The index is step of input 0 plus 255 times step of input 1: 254 + 255 * 254 = 65024.
  EXPECT_EQ(point_of(points, 65024), (std::vector<std::int16_t>{100, 50}));
  EXPECT_EQ(points.step(0, 127), 50);
  EXPECT_EQ(points.step(1, 127), 0);
}

TEST(FidelitySampling, MoreInputsPairsAtMidpointsThenAHypercube) {
  const KnowledgeBase kb = testing::three_input_kb();
  const SamplingPlan plan = make_sampling_plan(kb, 100);
  EXPECT_FALSE(plan.full_grid);
  EXPECT_EQ(plan.pairs, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
  const SamplePoints points(kb, plan);
  constexpr long long kPair = 255 * 255;
  ASSERT_EQ(points.size(), 3 * kPair + 100);
  EXPECT_EQ(point_of(points, 0), (std::vector<std::int16_t>{0, -50, 500}));
  EXPECT_EQ(point_of(points, kPair - 1), (std::vector<std::int16_t>{100, 50, 500}));
  // Second pair, inputs 0 and 2: a is at its last step, c at its first, and b rests at its
  // midpoint 0.
  EXPECT_EQ(point_of(points, kPair + 254), (std::vector<std::int16_t>{100, 0, 0}));
  EXPECT_EQ(point_of(points, 3 * kPair - 1), (std::vector<std::int16_t>{50, 50, 1000}));

  // Each input's range in 100 strata of the hypercube, each used once: the
  // j-th smallest value lies in stratum j (its ends rounded to stored units).
  for (int i = 0; i < 3; ++i) {
    std::vector<int> values;
    for (long long k = 3 * kPair; k < points.size(); ++k) values.push_back(point_of(points, k)[i]);
    std::sort(values.begin(), values.end());
    const double min = kb.input_min(i), width = (kb.input_max(i) - min) / 100.0;
    for (int j = 0; j < 100; ++j) {
      // For c a stratum is 10 wide, so the sorted value number 3 must lie in 30..40.
      EXPECT_GE(values[j], std::floor(min + j * width)) << i << " " << j;
      EXPECT_LE(values[j], std::ceil(min + (j + 1) * width)) << i << " " << j;
    }
  }
}

TEST(FidelitySampling, TheHypercubeRepeatsFromItsSeed) {
  const KnowledgeBase kb = testing::three_input_kb();
  SamplingPlan plan = make_sampling_plan(kb, 50);
  const SamplePoints first(kb, plan), again(kb, plan);
  plan.seed += 1;
  const SamplePoints other(kb, plan);
  const long long start = 3 * 255 * 255;
  int differ = 0;
  for (long long k = start; k < first.size(); ++k) {
    EXPECT_EQ(point_of(first, k), point_of(again, k));
    differ += point_of(first, k) != point_of(other, k);
  }
  // Neighbouring seeds may still share a few points after rounding, so 50 differences are not
  // demanded.
  EXPECT_GT(differ, 40);
  // The strata are shuffled apart per input: two inputs do not rise together.
  int rising_together = 0;
  for (long long k = start + 1; k < first.size(); ++k)
    rising_together += (point_of(first, k)[0] > point_of(first, k - 1)[0]) ==
                       (point_of(first, k)[2] > point_of(first, k - 1)[2]);
  // There are 49 successive pairs; inputs shuffled alike would agree in nearly all of them,
  // independent ones in about half.
  EXPECT_LT(rising_together, 40);
}

}  // namespace
}  // namespace nevra
