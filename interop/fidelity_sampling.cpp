/*
 * Lays out the input vectors at which engines are compared and rebuilds any of them from its
 * index. The plan picks the layout from the number of inputs; SamplePoints then computes the step
 * tables and hypercube columns once, and point() only looks values up. Indices run through the
 * grid points first and the hypercube after them.
 */
#include "interop/fidelity_sampling.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace nevra {
namespace {

int inputs_in_use(const KnowledgeBase& kb) { return std::clamp<int>(kb.num_inputs, 0, kMaxInputs); }

// Rounds to the nearest stored value: 0..1000 at fraction 1/254 gives 3.94, so 4. The bounds are
// ordered before clamping because std::clamp requires lo <= hi, and a range may be reversed.
std::int16_t stored_at(std::int16_t min, std::int16_t max, double fraction) {
  const double x = min + std::round(fraction * (std::int32_t{max} - min));
  const double lo = std::min(min, max), hi = std::max(min, max);
  return static_cast<std::int16_t>(std::clamp(x, lo, hi));
}

// A uniform double in [0, 1) from 53 bits of the generator: the same on
// every platform, unlike the standard distributions.
double unit_interval(std::mt19937_64& rng) { return (rng() >> 11) * 0x1.0p-53; }

// The values of one input's strata, shuffled: n values, one in each of n
// equal strata of min..max.
std::vector<std::int16_t> hypercube_column(std::int16_t min, std::int16_t max, int n,
                                           std::mt19937_64& rng) {
  std::vector<std::int16_t> column(n);
  // With n = 4, k = 2 draws a fraction from 0.5 up to 0.75. Rounding can give neighbouring strata
  // the same stored value when the range is narrow.
  for (int k = 0; k < n; ++k) column[k] = stored_at(min, max, (k + unit_interval(rng)) / n);
  // Shuffled by hand since std::shuffle may order differently between libraries. Without
  // shuffling, all inputs would rise together along a diagonal.
  for (int k = n - 1; k > 0; --k) {
    const int other = static_cast<int>(rng() % static_cast<std::uint64_t>(k + 1));
    std::swap(column[k], column[other]);
  }
  return column;
}

}  // namespace

SamplingPlan make_sampling_plan(const KnowledgeBase& kb, int hypercube_points, bool pair_grids) {
  SamplingPlan plan;
  plan.num_inputs = inputs_in_use(kb);
  plan.full_grid = plan.num_inputs <= 2;
  if (!plan.full_grid) {
    for (int a = 0; a < plan.num_inputs && pair_grids; ++a)
      for (int b = a + 1; b < plan.num_inputs; ++b) plan.pairs.emplace_back(a, b);
    plan.hypercube_points = hypercube_points;
  }
  return plan;
}

SamplePoints::SamplePoints(const KnowledgeBase& kb, const SamplingPlan& plan)
    : num_inputs_(plan.num_inputs), full_grid_(plan.full_grid), pairs_(plan.pairs) {
  for (int i = 0; i < num_inputs_; ++i) {
    auto& steps = steps_.emplace_back(kFidelitySteps);
    for (int s = 0; s < kFidelitySteps; ++s)
      steps[s] = stored_at(kb.input_min(i), kb.input_max(i), s / double{kFidelitySteps - 1});
  }
  if (full_grid_) {
    // Starting from 1 gives a knowledge base without inputs a single, empty point.
    grid_points_ = 1;
    for (int i = 0; i < num_inputs_; ++i) grid_points_ *= kFidelitySteps;
  } else {
    grid_points_ = static_cast<long long>(pairs_.size()) * kFidelitySteps * kFidelitySteps;
    // One generator serves the columns in turn, so each column depends on those drawn before it;
    // reordering the draws changes the points.
    std::mt19937_64 rng(plan.seed);
    for (int i = 0; i < num_inputs_; ++i)
      hypercube_.push_back(
          hypercube_column(kb.input_min(i), kb.input_max(i), plan.hypercube_points, rng));
  }
  size_ = grid_points_ + (full_grid_ ? 0 : plan.hypercube_points);
}

void SamplePoints::point(long long k, std::span<std::int16_t> stored) const {
  if (full_grid_) {
    // Reads k as digits in base 255, input 0 fastest: k = 256 is step 1 of both inputs.
    for (int i = 0; i < num_inputs_; ++i, k /= kFidelitySteps)
      stored[i] = steps_[i][k % kFidelitySteps];
  } else if (k < grid_points_) {
    constexpr long long kPairPoints = kFidelitySteps * kFidelitySteps;
    const auto [a, b] = pairs_[k / kPairPoints];
    const long long within = k % kPairPoints;
    // Midpoints go in first, then the pair's own two inputs replace theirs.
    for (int i = 0; i < num_inputs_; ++i) stored[i] = steps_[i][kMidpointStep];
    stored[a] = steps_[a][within % kFidelitySteps];
    stored[b] = steps_[b][within / kFidelitySteps];
  } else {
    for (int i = 0; i < num_inputs_; ++i) stored[i] = hypercube_[i][k - grid_points_];
  }
}

void to_design_units(const KnowledgeBase& kb, std::span<const std::int16_t> stored,
                     std::span<double> design) {
  const double scale = kb.SCALE > 0 ? kb.SCALE : 1;
  for (std::size_t i = 0; i < stored.size(); ++i) design[i] = stored[i] / scale;
}

}  // namespace nevra
