// Why the 8-bit target departs from the design: every input term's edge as
// the design draws it against the edge the target's point/slope encoding
// draws, and the changes of a point that make the two agree.
//
// An edge runs from the point it leaves (P1 of a rising edge, P3 of a
// falling one) to its end (P2, where the grade reaches 1; P4, where it
// reaches 0). The target starts it at the rounded scaled position of the
// first point and climbs by a whole slope per scaled unit, 255 / width
// rounded and capped at 255, so its end lies where that slope has covered
// 255 grade steps, not at the design's end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

enum class EdgeKind { kRising, kFalling };

// "rising" or "falling".
const char* edge_kind_name(EdgeKind kind);

struct EdgeAnalysis {
  int input = 0;
  int term = 0;
  EdgeKind edge = EdgeKind::kRising;
  // Grade steps (of 255) per scaled unit; nullopt for a vertical edge.
  std::optional<double> design_slope;
  std::optional<int> target_slope;
  // Where the edge reaches 1 (rising) or 0 (falling), in design units.
  double design_end = 0;
  double target_end = 0;
  // The ends lie further apart than 1 % of the input's range.
  bool flagged = false;
};

// Every edge of every input term in use, input by input, term by term,
// rising before falling. Inputs whose range is empty or reversed, and edges
// whose points run backwards, are left out: they have no edge to compare.
std::vector<EdgeAnalysis> analyse_edges(const KnowledgeBase& kb);

// The one edge of the analysis of term `term` of input `input`; nullopt
// when analyse_edges leaves it out.
std::optional<EdgeAnalysis> analyse_edge(const KnowledgeBase& kb, int input, int term,
                                         EdgeKind edge);

// A change of the end point of one edge, in stored units.
struct EdgeSuggestion {
  int input = 0;
  int term = 0;
  EdgeKind edge = EdgeKind::kRising;
  int point = 0;  // 1 (P2) for a rising edge, 3 (P4) for a falling one
  std::int16_t from = 0;
  std::int16_t to = 0;
};

// The nearest stored values of the edge's end point, one below and one
// above its present value, for which the target's slope equals the design's
// (a width whose 255 / width is whole, or a vertical edge), keeping the
// points in order (P2 stays within P1..P3, P4 at or above P3). Nearest
// first; empty when no such value exists.
std::vector<EdgeSuggestion> suggest_edge_fixes(const KnowledgeBase& kb, const EdgeAnalysis& edge);

// kb with the suggestion's point set and the scaled fields recomputed.
void apply_edge_suggestion(KnowledgeBase& kb, const EdgeSuggestion& suggestion);

}  // namespace nevra
