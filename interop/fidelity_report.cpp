#include "interop/fidelity_report.h"

#include <algorithm>
#include <cmath>

#include "inference/compiled_engine.h"

namespace nevra {
namespace {

constexpr long long kProgressEvery = 16384;

enum Distance { kQuantisation, kConversion, kTotal, kDistances };

double scale_of(const KnowledgeBase& kb) { return kb.SCALE > 0 ? kb.SCALE : 1; }
int outputs_in_use(const KnowledgeBase& kb) {
  return std::clamp<int>(kb.num_outputs, 0, kMaxOutputs);
}

// The 8-bit engine, the float model and the original, run on one point.
class Engines {
 public:
  Engines(const KnowledgeBase& kb, const DesignEvaluator& original)
      : kb_(kb), compiled_(kb), model_(kb), original_(original), scale_(scale_of(kb)) {}

  bool has_original() const { return static_cast<bool>(original_); }

  void run(std::span<const std::int16_t> stored, EnginesAt& out) {
    std::copy(stored.begin(), stored.end(), st_.crisp_inputs);
    compiled_.evaluate_crisp(st_);
    for (int o = 0; o < kMaxOutputs; ++o) {
      out.eight_bit[o].reset();
      if (o < outputs_in_use(kb_) && st_.scaled_outputs[o] != NO_OUTPUT)
        out.eight_bit[o] = st_.crisp_outputs[o] / scale_;
    }
    design_.resize(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) design_[i] = stored[i] / scale_;
    out.model = model_.evaluate(design_);
    if (original_) out.original = original_(design_);
  }

 private:
  const KnowledgeBase& kb_;
  CompiledEngine compiled_;
  FloatModel model_;
  const DesignEvaluator& original_;
  double scale_;
  InferenceState st_;
  std::vector<double> design_;
};

// The pairs of engines each distance compares.
const FloatOutputs& first_of(const EnginesAt& e, int distance) {
  return distance == kConversion ? e.model : e.eight_bit;
}
const FloatOutputs& second_of(const EnginesAt& e, int distance) {
  return distance == kQuantisation ? e.model : e.original;
}

double difference_or_zero(const std::optional<double>& a, const std::optional<double>& b) {
  return a && b ? std::abs(*a - *b) : 0.0;
}

class ReportRun {
 public:
  ReportRun(const KnowledgeBase& kb, const FidelityOptions& options)
      : kb_(kb),
        options_(options),
        engines_(kb, options.original),
        plan_(make_sampling_plan(kb, options.hypercube_points)),
        points_(kb, plan_),
        num_outputs_(outputs_in_use(kb)),
        num_distances_(engines_.has_original() ? kDistances : 1),
        accumulators_(num_outputs_ * kDistances),
        sensitivity_(num_outputs_ * kDistances, std::vector<double>(points_.num_inputs(), 0.0)),
        stored_(points_.num_inputs()) {
    total_ = points_.size() + static_cast<long long>(points_.num_inputs()) * kFidelitySteps;
  }

  std::optional<FidelityReport> run() {
    for (long long k = 0; k < points_.size(); ++k) {
      if (!tick()) return std::nullopt;
      points_.point(k, stored_);
      engines_.run(stored_, at_);
      for (int o = 0; o < num_outputs_; ++o)
        for (int d = 0; d < num_distances_; ++d)
          accumulator(o, d).add(first_of(at_, d)[o], second_of(at_, d)[o], stored_);
    }
    for (int i = 0; i < points_.num_inputs(); ++i)
      if (!sweep_for_sensitivity(i)) return std::nullopt;
    if (options_.progress && !options_.progress(total_, total_)) return std::nullopt;
    return report();
  }

 private:
  bool tick() {
    if (done_++ % kProgressEvery != 0 || !options_.progress) return true;
    return options_.progress(done_ - 1, total_);
  }

  DistanceAccumulator& accumulator(int o, int d) { return accumulators_[o * kDistances + d]; }

  bool sweep_for_sensitivity(int i) {
    for (int s = 0; s < kFidelitySteps; ++s) {
      if (!tick()) return false;
      for (int j = 0; j < points_.num_inputs(); ++j) stored_[j] = points_.step(j, kMidpointStep);
      stored_[i] = points_.step(i, s);
      engines_.run(stored_, at_);
      for (int o = 0; o < num_outputs_; ++o)
        for (int d = 0; d < num_distances_; ++d) {
          double& largest = sensitivity_[o * kDistances + d][i];
          largest =
              std::max(largest, difference_or_zero(first_of(at_, d)[o], second_of(at_, d)[o]));
        }
    }
    return true;
  }

  FidelityReport report() const {
    FidelityReport r;
    r.plan = plan_;
    r.points = points_.size();
    r.edges = analyse_edges(kb_);
    const double scale = scale_of(kb_);
    for (int o = 0; o < num_outputs_; ++o) {
      OutputFidelity& out = r.outputs.emplace_back();
      out.name = kb_.output_name(o);
      out.units = kb_.output_units(o);
      out.min = kb_.output_min(o) / scale;
      out.max = kb_.output_max(o) / scale;
      auto figures = [&](int d) {
        DistanceFigures f = accumulators_[o * kDistances + d].finish(kb_, out.max - out.min);
        f.sensitivity = sensitivity_[o * kDistances + d];
        return f;
      };
      out.quantisation = figures(kQuantisation);
      if (num_distances_ > 1) {
        out.conversion = figures(kConversion);
        out.total = figures(kTotal);
      }
    }
    return r;
  }

  const KnowledgeBase& kb_;
  const FidelityOptions& options_;
  Engines engines_;
  SamplingPlan plan_;
  SamplePoints points_;
  int num_outputs_, num_distances_;
  std::vector<DistanceAccumulator> accumulators_;
  std::vector<std::vector<double>> sensitivity_;
  std::vector<std::int16_t> stored_;
  EnginesAt at_;
  long long done_ = 0, total_ = 0;
};

}  // namespace

std::optional<FidelityReport> compute_fidelity(const KnowledgeBase& kb,
                                               const FidelityOptions& options) {
  return ReportRun(kb, options).run();
}

std::optional<std::vector<SuggestionFigures>> compute_suggestions(const KnowledgeBase& kb,
                                                                  const FidelityReport& report,
                                                                  const FidelityOptions& options) {
  std::vector<EdgeSuggestion> changes;
  for (const EdgeAnalysis& edge : report.edges)
    if (edge.flagged)
      for (const EdgeSuggestion& s : suggest_edge_fixes(kb, edge)) changes.push_back(s);

  // Progress runs once over all the reports after.
  const long long per_report = report.points;
  std::vector<SuggestionFigures> all;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    FidelityOptions after_options = options;
    if (options.progress)
      after_options.progress = [&, k](long long done, long long) {
        return options.progress(static_cast<long long>(k) * per_report + std::min(done, per_report),
                                static_cast<long long>(changes.size()) * per_report);
      };
    KnowledgeBase after = kb;
    apply_edge_suggestion(after, changes[k]);
    auto figures = compute_fidelity(after, after_options);
    if (!figures) return std::nullopt;
    SuggestionFigures& s = all.emplace_back();
    s.change = changes[k];
    s.edge_after = *analyse_edge(after, changes[k].input, changes[k].term, changes[k].edge);
    s.outputs_after = std::move(figures->outputs);
  }
  return all;
}

EnginesAt evaluate_engines_at(const KnowledgeBase& kb, std::span<const std::int16_t> stored,
                              const DesignEvaluator& original) {
  Engines engines(kb, original);
  EnginesAt at;
  engines.run(stored, at);
  return at;
}

}  // namespace nevra
