// Input terms of other tools as the trapezoids of a knowledge base: the
// shapes that are trapezoids exactly, the trapezoid of least error for the
// others, and the centroid that stands for a Mamdani output term.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "kb/knowledge_base.h"

namespace fl {
class Term;
}

namespace nevra {

using Trapezoid = std::array<double, kInputMfPoints>;

// How far a vertical edge is moved when a format needs a < b (Octave's
// trapmf) or a point list: one millionth of the range, so only inputs in
// that sliver see another grade. An edge this narrow reads back as vertical.
double vertical_edge_offset(double min, double max);

// Trapezoid, Triangle, Rectangle, Ramp and a Discrete whose points trace a
// trapezoid or shoulder (grades 0 and 1 only), of height 1, as the
// trapezoid with the same grades over min..max; edges no wider than the
// vertical offset become vertical, infinite points become the range's
// limit. Nothing for every other shape.
std::optional<Trapezoid> exact_trapezoid(const fl::Term& term, double min, double max);

struct TrapezoidFit {
  Trapezoid points;
  double max_error;  // the largest grade difference over the range
};

// The trapezoid with the smallest largest grade difference from `grade`
// over min..max (found by search on a sample; each edge is fitted on its
// side of the peak), with points rounded to a thousandth of the range.
TrapezoidFit fit_trapezoid(const std::function<double(double)>& grade, double min, double max);

// Where a term's area balances over min..max, rounded to a thousandth of
// the range; nothing when it has no area.
std::optional<double> centroid(const std::function<double(double)>& grade, double min, double max);

}  // namespace nevra
