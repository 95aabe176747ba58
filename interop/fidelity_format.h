// The fidelity report as text for people and as JSON for scripts.
#pragma once

#include <string>
#include <vector>

#include "interop/fidelity_report.h"
#include "kb/knowledge_base.h"

namespace nevra {

// The grid used, one block per output with its distances (figures in the
// output's units and percent of its range, the worst point by input name,
// the sensitivity per input), then the flagged edges and, when given, the
// suggestions with the figures after each. kb names the inputs.
std::string fidelity_text(const KnowledgeBase& kb, const FidelityReport& report,
                          const std::vector<SuggestionFigures>* suggestions);

// One JSON object: "grid", "points", "outputs" (name, range, quantisation,
// conversion, total: each {max, max_pct, mean, rms, at, no_output_mismatch,
// sensitivity} or null), "edges" and, when given, "suggestions". A figure
// that is not a finite number is null.
std::string fidelity_json(const FidelityReport& report,
                          const std::vector<SuggestionFigures>* suggestions);

// A line naming the points, then one line per output with its largest
// total difference (its quantisation when there is no original), for the
// import's report.
std::string fidelity_summary_text(const FidelityReport& report);

}  // namespace nevra
