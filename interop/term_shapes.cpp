#include "interop/term_shapes.h"

#include <fl/Headers.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "interop/float_model.h"

namespace nevra {
namespace {

constexpr int kFitSamples = 401;
constexpr int kErrorSamples = 2001;
constexpr int kSearchSteps = 32;
constexpr int kSearchRounds = 6;

double bounded(double v, double min, double max) {
  if (v == -fl::inf) return min;
  if (v == fl::inf) return max;
  return v;
}

bool finite_all(const Trapezoid& p) {
  return std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); });
}

// Makes edges no wider than the offset vertical; nothing unless ordered.
std::optional<Trapezoid> tidy(Trapezoid p, double min, double max) {
  for (double& v : p) v = bounded(v, min, max);
  if (!finite_all(p) || !std::is_sorted(p.begin(), p.end())) return std::nullopt;
  const double offset = 1.5 * vertical_edge_offset(min, max);
  if (p[1] - p[0] <= offset) p[0] = p[1];
  if (p[3] - p[2] <= offset) p[3] = p[2];
  return p;
}

// A point list of grades 0 and 1 that reads 0..0 1..1 0..0 in order is a
// trapezoid from the last 0 before the ones to the first 0 after them;
// without a 0 on a side, the grade 1 holds beyond that end (as in
// fuzzylite), so that side is a shoulder.
std::optional<Trapezoid> discrete_trapezoid(const fl::Discrete& d, double min, double max) {
  const auto& xy = d.xy();
  std::size_t first = 0;
  while (first < xy.size() && xy[first].second == 0.0) ++first;
  std::size_t last = first;
  while (last < xy.size() && xy[last].second == 1.0) ++last;
  if (first == last) return std::nullopt;  // no 1, or not 0 or 1
  for (std::size_t k = last; k < xy.size(); ++k)
    if (xy[k].second != 0.0) return std::nullopt;
  const double rise_end = xy[first].first, fall_start = xy[last - 1].first;
  Trapezoid p;
  p[0] = first > 0 ? xy[first - 1].first : std::min(min, rise_end);
  p[1] = first > 0 ? rise_end : p[0];
  p[3] = last < xy.size() ? xy[last].first : std::max(max, fall_start);
  p[2] = last < xy.size() ? fall_start : p[3];
  return tidy(p, min, max);
}

// The fit's inner loop is arithmetic, not branches worth a fuzzer's
// attention: left out of coverage, the fuzzing build runs it at full speed.
#if defined(__clang__)
#define NEVRA_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define NEVRA_NO_COVERAGE
#endif

// The largest difference between the samples and the edge that climbs from
// 0 at `from` to 1 at `to` (rising) or falls likewise. Stops as soon as it
// reaches `bound`: the search only wants errors below its best so far.
NEVRA_NO_COVERAGE double edge_error(const std::vector<double>& xs, const std::vector<double>& ys,
                                    std::size_t begin, std::size_t end, double from, double to,
                                    bool rising,
                                    double bound = std::numeric_limits<double>::infinity()) {
  double worst = 0;
  for (std::size_t k = begin; k < end && worst < bound; ++k) {
    double g;
    if (rising)
      g = xs[k] >= to ? 1 : xs[k] <= from ? 0 : (xs[k] - from) / (to - from);
    else
      g = xs[k] <= from ? 1 : xs[k] >= to ? 0 : (to - xs[k]) / (to - from);
    worst = std::max(worst, std::abs(g - ys[k]));
  }
  return worst;
}

// Searches from <= to within [lo, hi] for the edge of least error on the
// samples begin..end, by a grid that narrows around the best cell.
std::pair<double, double> fit_edge(const std::vector<double>& xs, const std::vector<double>& ys,
                                   std::size_t begin, std::size_t end, double lo, double hi,
                                   bool rising) {
  double best_from = lo, best_to = hi;
  double best = edge_error(xs, ys, begin, end, best_from, best_to, rising);
  double span_lo = lo, span_hi = hi;
  for (int round = 0; round < kSearchRounds; ++round) {
    const double step = (span_hi - span_lo) / kSearchSteps;
    for (int i = 0; i <= kSearchSteps; ++i)
      for (int j = i; j <= kSearchSteps; ++j) {
        const double from = span_lo + i * step, to = span_lo + j * step;
        const double e = edge_error(xs, ys, begin, end, from, to, rising, best);
        if (e < best) best = e, best_from = from, best_to = to;
      }
    const double centre = (best_from + best_to) / 2,
                 reach = std::max(best_to - best_from, step * 4);
    span_lo = std::max(lo, std::min(best_from, centre - reach) - 2 * step);
    span_hi = std::min(hi, std::max(best_to, centre + reach) + 2 * step);
  }
  return {best_from, best_to};
}

double round_to(double v, double resolution) { return std::round(v / resolution) * resolution; }

// Approximations are rounded to a thousandth of the range (to a power of
// ten), so that they do not force the finest SCALE on the design.
double fit_resolution(double min, double max) {
  return std::pow(10.0, std::floor(std::log10((max - min) / 1000)));
}

}  // namespace

double vertical_edge_offset(double min, double max) { return 1e-6 * std::abs(max - min); }

std::optional<Trapezoid> exact_trapezoid(const fl::Term& term, double min, double max) {
  if (term.getHeight() != 1.0) return std::nullopt;
  if (const auto* t = dynamic_cast<const fl::Trapezoid*>(&term))
    return tidy({t->getVertexA(), t->getVertexB(), t->getVertexC(), t->getVertexD()}, min, max);
  if (const auto* t = dynamic_cast<const fl::Triangle*>(&term))
    return tidy({t->getVertexA(), t->getVertexB(), t->getVertexB(), t->getVertexC()}, min, max);
  if (const auto* t = dynamic_cast<const fl::Rectangle*>(&term))
    return tidy({t->getStart(), t->getStart(), t->getEnd(), t->getEnd()}, min, max);
  if (const auto* t = dynamic_cast<const fl::Ramp*>(&term)) {
    const double start = t->getStart(), end = t->getEnd();
    if (!std::isfinite(start) || !std::isfinite(end) || start == end) return std::nullopt;
    if (start < end) return tidy({start, end, std::max(max, end), std::max(max, end)}, min, max);
    return tidy({std::min(min, end), std::min(min, end), end, start}, min, max);
  }
  if (const auto* t = dynamic_cast<const fl::Discrete*>(&term))
    return discrete_trapezoid(*t, min, max);
  return std::nullopt;
}

TrapezoidFit fit_trapezoid(const std::function<double(double)>& grade, double min, double max) {
  std::vector<double> xs(kFitSamples), ys(kFitSamples);
  for (int k = 0; k < kFitSamples; ++k) {
    xs[k] = min + (max - min) * k / (kFitSamples - 1);
    const double g = grade(xs[k]);
    ys[k] = std::isfinite(g) ? std::clamp(g, 0.0, 1.0) : 0.0;
  }
  const double peak = *std::max_element(ys.begin(), ys.end());
  std::size_t first = 0, last = ys.size() - 1;
  while (ys[first] < peak - 1e-9) ++first;
  while (ys[last] < peak - 1e-9) --last;
  const double width = max - min;
  Trapezoid p;
  std::tie(p[0], p[1]) = fit_edge(xs, ys, 0, first + 1, min - width, xs[first], true);
  std::tie(p[2], p[3]) = fit_edge(xs, ys, last, xs.size(), xs[last], max + width, false);
  const double resolution = fit_resolution(min, max);
  for (double& v : p) v = round_to(v, resolution);
  for (int k = 1; k < kInputMfPoints; ++k) p[k] = std::max(p[k], p[k - 1]);
  // An edge wholly beyond the range changes no grade on it: a shoulder.
  if (p[1] <= min) p[0] = p[1] = min;
  if (p[2] >= max) p[2] = p[3] = max;
  // Rounding can take a point past an end of the range, and the shoulder
  // then puts its neighbours back on that end: keep the points in order.
  for (int k = 1; k < kInputMfPoints; ++k) p[k] = std::max(p[k], p[k - 1]);
  double worst = 0;
  for (int k = 0; k < kErrorSamples; ++k) {
    const double x = min + width * k / (kErrorSamples - 1);
    const double g = grade(x);
    worst = std::max(worst, std::abs(trapezoid_grade(x, p) - (std::isfinite(g) ? g : 0.0)));
  }
  return {p, worst};
}

std::optional<double> centroid(const std::function<double(double)>& grade, double min, double max) {
  double area = 0, moment = 0;
  for (int k = 0; k < kErrorSamples; ++k) {
    const double x = min + (max - min) * k / (kErrorSamples - 1);
    const double g = grade(x);
    const double w = (k == 0 || k == kErrorSamples - 1 ? 0.5 : 1.0) * (std::isfinite(g) ? g : 0.0);
    area += w;
    moment += w * x;
  }
  if (!(area > 0)) return std::nullopt;
  return round_to(moment / area, fit_resolution(min, max));
}

}  // namespace nevra
