// The figures of one distance between two engines on one output, gathered
// point by point: largest absolute difference and the first point where it
// occurs, mean and root mean square over the points where both engines give
// an output, and the points where exactly one of them gives none (counted
// apart, never folded into the figures).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

struct DistanceFigures {
  double max = 0;
  double max_pct = 0;  // of the output's range; NaN when the range is empty
  double mean = 0;
  double rms = 0;
  long long compared = 0;  // points where both engines give an output
  // Where max occurs first, in design units and in stored units; nullopt
  // (and empty) when no point was compared.
  std::optional<std::vector<double>> at;
  std::vector<std::int16_t> at_stored;
  long long no_output_mismatch = 0;
  // Per input: the largest difference while that input alone runs over its
  // steps and the others stay at their midpoints (filled by the report).
  std::vector<double> sensitivity;
};

class DistanceAccumulator {
 public:
  // One point: the two engines' outputs there, and the point in stored units.
  void add(const std::optional<double>& a, const std::optional<double>& b,
           std::span<const std::int16_t> stored);

  // The figures so far; kb converts the worst point to design units, range
  // is the output's range in design units.
  DistanceFigures finish(const KnowledgeBase& kb, double range) const;

 private:
  long long compared_ = 0, mismatches_ = 0;
  double sum_ = 0, sum_squares_ = 0, max_ = 0;
  std::vector<std::int16_t> at_;
};

}  // namespace nevra
