#include "interop/fidelity_edges.h"

#include <cmath>
#include <limits>

#include "kb/scaled_domain.h"

namespace nevra {
namespace {

// The stored points an edge runs between, and the scaled fields the target
// draws it with: rising P1 -> P2 with point1/slope1, falling P3 -> P4 with
// point2/slope2.
struct EdgeFields {
  int start_point, end_point, scaled_point, scaled_slope;
};

EdgeFields fields_of(EdgeKind edge) {
  return edge == EdgeKind::kRising ? EdgeFields{0, 1, 0, 1} : EdgeFields{2, 3, 2, 3};
}

double scale_of(const KnowledgeBase& kb) { return kb.SCALE > 0 ? kb.SCALE : 1; }

// The target's slope equals the design's: both vertical, or the design's
// 255 / width is the whole slope the target stores.
bool slopes_agree(const EdgeAnalysis& a) {
  if (!a.design_slope || !a.target_slope) return !a.design_slope && !a.target_slope;
  return std::abs(*a.design_slope - *a.target_slope) <= 1e-9 * *a.target_slope;
}

}  // namespace

const char* edge_kind_name(EdgeKind kind) {
  return kind == EdgeKind::kRising ? "rising" : "falling";
}

std::optional<EdgeAnalysis> analyse_edge(const KnowledgeBase& kb, int input, int term,
                                         EdgeKind edge) {
  const std::int32_t min = kb.input_min(input);
  const std::int32_t d = std::int32_t{kb.input_max(input)} - min;
  const EdgeFields f = fields_of(edge);
  const std::int32_t start = kb.input_mf_point(input, term, f.start_point);
  const std::int32_t end = kb.input_mf_point(input, term, f.end_point);
  if (d <= 0 || end < start) return std::nullopt;

  EdgeAnalysis a;
  a.input = input;
  a.term = term;
  a.edge = edge;
  // In scaled units the width is (end - start) * 255 / d, so 255 / width is d / (end - start).
  if (end != start) a.design_slope = static_cast<double>(d) / (end - start);
  const int point = encode_input_mf(kb, input, term, f.scaled_point);
  const int slope = encode_input_mf(kb, input, term, f.scaled_slope);
  if (slope != 0) a.target_slope = slope;
  const double target_end_scaled = point + (slope != 0 ? 255.0 / slope : 0.0);
  const double scale = scale_of(kb);
  a.design_end = end / scale;
  a.target_end = (min + target_end_scaled * d / 255.0) / scale;
  a.flagged = std::abs(a.target_end - a.design_end) > 0.01 * d / scale;
  return a;
}

std::vector<EdgeAnalysis> analyse_edges(const KnowledgeBase& kb) {
  std::vector<EdgeAnalysis> all;
  for (int i = 0; i < std::min<int>(kb.num_inputs, kMaxInputs); ++i)
    for (int m = 0; m < std::min<int>(kb.num_input_mfs[i], kMaxInputMfs); ++m)
      for (EdgeKind edge : {EdgeKind::kRising, EdgeKind::kFalling})
        if (auto a = analyse_edge(kb, i, m, edge)) all.push_back(*a);
  return all;
}

std::vector<EdgeSuggestion> suggest_edge_fixes(const KnowledgeBase& kb, const EdgeAnalysis& edge) {
  const EdgeFields f = fields_of(edge.edge);
  const int i = edge.input, m = edge.term;
  const std::int16_t current = kb.input_mf_point(i, m, f.end_point);
  // The end point may move between the points that enclose it.
  const int lo = kb.input_mf_point(i, m, f.start_point);
  const int hi = edge.edge == EdgeKind::kRising ? kb.input_mf_point(i, m, 2)
                                                : std::numeric_limits<std::int16_t>::max();
  KnowledgeBase trial = kb;
  auto exact_at = [&](int v) {
    trial.set_input_mf_point(i, m, f.end_point, static_cast<std::int16_t>(v));
    const auto a = analyse_edge(trial, i, m, edge.edge);
    return a && slopes_agree(*a);
  };
  std::optional<int> below, above;
  for (int v = current - 1; v >= lo && !below; --v)
    if (exact_at(v)) below = v;
  for (int v = current + 1; v <= hi && !above; ++v)
    if (exact_at(v)) above = v;

  std::vector<EdgeSuggestion> found;
  for (const auto& v : {below, above})
    if (v) found.push_back({i, m, edge.edge, f.end_point, current, static_cast<std::int16_t>(*v)});
  if (found.size() == 2 && std::abs(found[1].to - current) < std::abs(found[0].to - current))
    std::swap(found[0], found[1]);
  return found;
}

void apply_edge_suggestion(KnowledgeBase& kb, const EdgeSuggestion& s) {
  kb.set_input_mf_point(s.input, s.term, s.point, s.to);
  rescale_knowledge_base(kb);
}

}  // namespace nevra
