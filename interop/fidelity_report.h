// The fidelity report: how far the 8-bit engine's outputs lie from the
// float model of the knowledge base and, when the design it came from is
// known, from that original design, measured over the points of the
// sampling plan.
//
// Three distances per output: quantisation (8-bit vs model), conversion
// (model vs original) and total (8-bit vs original). The 8-bit engine runs
// exactly as the evaluator does: a point's stored values are its crisp
// inputs, and its output is the crisp output. Every figure and every input
// vector is in design units (stored values / SCALE); percentages are of the
// output's range.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "interop/fidelity_edges.h"
#include "interop/fidelity_sampling.h"
#include "interop/fidelity_statistics.h"
#include "interop/float_model.h"
#include "kb/knowledge_base.h"

namespace nevra {

// An engine in design units: inputs in, one value per output (nullopt = no
// output) out. The original design is passed in this form.
using DesignEvaluator = std::function<FloatOutputs(std::span<const double> inputs)>;

// Called now and then with the points done and the points in all; returning
// false stops the computation.
using FidelityProgress = std::function<bool(long long done, long long total)>;

struct OutputFidelity {
  std::string name;
  std::string units;
  double min = 0, max = 0;  // the output's range in design units
  DistanceFigures quantisation;
  std::optional<DistanceFigures> conversion;  // with an original design only
  std::optional<DistanceFigures> total;       // likewise
};

struct FidelityReport {
  SamplingPlan plan;
  long long points = 0;  // points of the plan, each compared on every output
  std::vector<OutputFidelity> outputs;
  std::vector<EdgeAnalysis> edges;
};

struct FidelityOptions {
  int hypercube_points = kDefaultHypercubePoints;
  bool pair_grids = true;    // false: beyond two inputs, the hypercube alone
  DesignEvaluator original;  // empty: quantisation only
  FidelityProgress progress;
};

// The report for kb (whose scaled fields must be current, as after
// reading or rescale_knowledge_base); nullopt when progress stopped it.
// The original must take kb's inputs in order and give kb's outputs.
std::optional<FidelityReport> compute_fidelity(const KnowledgeBase& kb,
                                               const FidelityOptions& options);

// One suggestion with the figures the knowledge base would have after it.
struct SuggestionFigures {
  EdgeSuggestion change;
  EdgeAnalysis edge_after;
  std::vector<OutputFidelity> outputs_after;
};

// For every flagged edge of `report`, its suggestions (suggest_edge_fixes)
// each with the report of kb after that one change alone; nullopt when
// progress stopped it.
std::optional<std::vector<SuggestionFigures>> compute_suggestions(const KnowledgeBase& kb,
                                                                  const FidelityReport& report,
                                                                  const FidelityOptions& options);

// The three engines at one point (stored units), as the report runs them.
struct EnginesAt {
  FloatOutputs eight_bit, model, original;
};
EnginesAt evaluate_engines_at(const KnowledgeBase& kb, std::span<const std::int16_t> stored,
                              const DesignEvaluator& original);

}  // namespace nevra
