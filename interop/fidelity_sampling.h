// Where the fidelity report compares the engines: input vectors in stored
// units (whole numbers, as the target receives them), laid out so that
// every point can be rebuilt from its index.
//
// Each input has 255 steps: evenly spaced stored values from its minimum to
// its maximum, both included; its midpoint is step 127. Up to two inputs,
// the plan is the full grid of steps (65,025 points for two). Beyond that,
// every pair of inputs on the full grid of its steps with the other inputs
// at their midpoints, then a Latin hypercube over all inputs: each input's
// range cut into as many equal strata as points, each stratum used once,
// from a fixed seed so that the same knowledge base gives the same points.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

constexpr int kFidelitySteps = 255;
constexpr int kMidpointStep = 127;
constexpr int kDefaultHypercubePoints = 100000;
constexpr std::uint64_t kHypercubeSeed = 0x4E45565241u;  // fixed: reports repeat

struct SamplingPlan {
  bool full_grid = true;
  int num_inputs = 0;
  std::vector<std::pair<int, int>> pairs;  // input pairs swept together (not with a full grid)
  int hypercube_points = 0;
  std::uint64_t seed = kHypercubeSeed;
};

// The plan for kb; hypercube_points applies only when the plan is not the
// full grid. Without pair_grids, a plan beyond two inputs is the Latin
// hypercube alone (for a quick summary). REQUIRES: hypercube_points >= 0.
SamplingPlan make_sampling_plan(const KnowledgeBase& kb, int hypercube_points,
                                bool pair_grids = true);

// The points of a plan, computed once.
class SamplePoints {
 public:
  SamplePoints(const KnowledgeBase& kb, const SamplingPlan& plan);

  long long size() const { return size_; }
  int num_inputs() const { return num_inputs_; }
  // Point k (0 <= k < size()) into `stored`, one value per input.
  void point(long long k, std::span<std::int16_t> stored) const;
  // Step s (0..254) of input i in stored units.
  std::int16_t step(int i, int s) const { return steps_[i][s]; }

 private:
  int num_inputs_ = 0;
  bool full_grid_ = true;
  std::vector<std::pair<int, int>> pairs_;
  long long grid_points_ = 0;  // full grid, or all pair grids together
  long long size_ = 0;
  std::vector<std::vector<std::int16_t>> steps_;
  std::vector<std::vector<std::int16_t>> hypercube_;  // per input, one value per point
};

// Input vector `stored` in design units (stored / SCALE).
void to_design_units(const KnowledgeBase& kb, std::span<const std::int16_t> stored,
                     std::span<double> design);

}  // namespace nevra
