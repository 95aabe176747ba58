/*
 * Keeps running sums, a maximum and a mismatch count, so no point needs storing except the worst
 * so far.
 */
#include "interop/fidelity_statistics.h"

#include <cmath>
#include <limits>

#include "interop/fidelity_sampling.h"

namespace nevra {

void DistanceAccumulator::add(const std::optional<double>& a, const std::optional<double>& b,
                              std::span<const std::int16_t> stored) {
  // Counted before the early return; a point where both outputs are missing changes nothing.
  if (a.has_value() != b.has_value()) ++mismatches_;
  if (!a || !b) return;
  const double d = std::abs(*a - *b);
  ++compared_;
  sum_ += d;
  sum_squares_ += d * d;
  // The first compared point is recorded even at difference 0, so `at` exists whenever something
  // was compared; the strict > keeps the earliest of equal maxima.
  if (compared_ == 1 || d > max_) {
    max_ = d;
    at_.assign(stored.begin(), stored.end());
  }
}

DistanceFigures DistanceAccumulator::finish(const KnowledgeBase& kb, double range) const {
  DistanceFigures f;
  f.compared = compared_;
  f.no_output_mismatch = mismatches_;
  if (compared_ > 0) {
    f.max = max_;
    f.mean = sum_ / compared_;
    f.rms = std::sqrt(sum_squares_ / compared_);
    f.at_stored = at_;
    f.at.emplace(at_.size());
    to_design_units(kb, at_, *f.at);
  }
  f.max_pct = range > 0 ? 100.0 * f.max / range : std::numeric_limits<double>::quiet_NaN();
  return f;
}

}  // namespace nevra
