/*
 * Feeds batches of stored input points through two or three engines and turns their differences
 * into figures per output. A run first walks the sampling plan, adding each batch to one
 * accumulator per output and distance, then sweeps each input alone for its sensitivity, and last
 * assembles the report. Both phases reuse the same point and result buffers, so a batch must be
 * consumed before the next is filled. Suggestions repeat the whole run on a changed copy of the
 * knowledge base.
 */
#include "interop/fidelity_report.h"

#include <algorithm>
#include <cmath>

#include "inference/compiled_engine.h"

namespace nevra {
namespace {

// kQuantisation comes first because a run without an original loops over distance 0 alone;
// kDistances is the count and the stride of the per-output tables.
enum Distance { kQuantisation, kConversion, kTotal, kDistances };

double scale_of(const KnowledgeBase& kb) { return kb.SCALE > 0 ? kb.SCALE : 1; }
int outputs_in_use(const KnowledgeBase& kb) {
  return std::clamp<int>(kb.num_outputs, 0, kMaxOutputs);
}

// The 8-bit engine, the float model and the original, run on batches of
// points: the compiled engine takes a whole batch per call, the float
// engines one point after another.
class Engines {
 public:
  // Keeps a reference to `original`, which must outlive this object. The counts are read from
  // compiled_, so compiled_ has to stay declared before them.
  Engines(const KnowledgeBase& kb, const DesignEvaluator& original)
      : compiled_(kb),
        model_(kb),
        original_(original),
        scale_(scale_of(kb)),
        num_inputs_(compiled_.num_inputs()),
        num_outputs_(compiled_.num_outputs()) {}

  bool has_original() const { return static_cast<bool>(original_); }
  int num_inputs() const { return num_inputs_; }

  // Row r of `stored` (num_inputs() values, within their ranges) gives out[r].
  void run(int rows, std::span<const std::int16_t> stored, std::span<EnginesAt> out) {
    crisp_.resize(static_cast<std::size_t>(rows) * num_outputs_);
    scaled_.resize(crisp_.size());
    // The caller's buffer may be longer than this batch, so only the first rows * num_inputs_
    // values are passed on.
    compiled_.evaluate_crisp_rows(rows, stored.first(static_cast<std::size_t>(rows) * num_inputs_),
                                  CompiledEngine::Clamp::kNo, crisp_, scaled_);
    design_.resize(num_inputs_);
    for (int r = 0; r < rows; ++r) {
      EnginesAt& e = out[r];
      for (int o = 0; o < kMaxOutputs; ++o) {
        // Results are reused from batch to batch; without the reset an output that gives nothing
        // here would keep its value from an earlier point.
        e.eight_bit[o].reset();
        const std::size_t k = static_cast<std::size_t>(r) * num_outputs_ + o;
        // The test on o has to come first: with 2 outputs, row 0 and o = 2 give k = 2, which is
        // already row 1's first output.
        if (o < num_outputs_ && scaled_[k] != NO_OUTPUT) e.eight_bit[o] = crisp_[k] / scale_;
      }
      for (int i = 0; i < num_inputs_; ++i)
        design_[i] = stored[static_cast<std::size_t>(r) * num_inputs_ + i] / scale_;
      e.model = model_.evaluate(design_);
      if (original_) e.original = original_(design_);
    }
  }

 private:
  CompiledEngine compiled_;
  FloatModel model_;
  const DesignEvaluator& original_;
  double scale_;
  int num_inputs_, num_outputs_;
  std::vector<std::int16_t> crisp_, scaled_;
  std::vector<double> design_;
};

// The pairs of engines each distance compares.
const FloatOutputs& first_of(const EnginesAt& e, int distance) {
  return distance == kConversion ? e.model : e.eight_bit;
}
const FloatOutputs& second_of(const EnginesAt& e, int distance) {
  return distance == kQuantisation ? e.model : e.original;
}

// A missing output counts as 0, which leaves a running maximum as it was.
double difference_or_zero(const std::optional<double>& a, const std::optional<double>& b) {
  return a && b ? std::abs(*a - *b) : 0.0;
}

class ReportRun {
 public:
  // The initialisers build on each other (plan_, then points_, then the counts, then the tables),
  // so the members' declaration order matters. The tables have room for all the distances even
  // when only one is measured, which keeps the index o * kDistances + d the same in both cases.
  ReportRun(const KnowledgeBase& kb, const FidelityOptions& options)
      : kb_(kb),
        options_(options),
        engines_(kb, options.original),
        plan_(make_sampling_plan(kb, options.hypercube_points, options.pair_grids)),
        points_(kb, plan_),
        num_inputs_(points_.num_inputs()),
        num_outputs_(outputs_in_use(kb)),
        num_distances_(engines_.has_original() ? kDistances : 1),
        accumulators_(num_outputs_ * kDistances),
        sensitivity_(num_outputs_ * kDistances, std::vector<double>(num_inputs_, 0.0)),
        stored_(static_cast<std::size_t>(kBatch) * std::max(num_inputs_, 1)),
        results_(kBatch) {
    // Progress counts the sweeps as well: two inputs give 65025 grid points plus 2 * 255, so 65535
    // in all.
    total_ = points_.size() + static_cast<long long>(num_inputs_) * kFidelitySteps;
  }

  std::optional<FidelityReport> run() {
    for (long long first = 0; first < points_.size(); first += kBatch) {
      // The last batch may be short: 65025 points make 15 full batches and one of 3585. Rows past
      // that still hold old points, hence the explicit row count.
      const int rows = static_cast<int>(std::min<long long>(kBatch, points_.size() - first));
      for (int r = 0; r < rows; ++r) points_.point(first + r, row(r));
      engines_.run(rows, stored_, results_);
      for (int r = 0; r < rows; ++r)
        for (int o = 0; o < num_outputs_; ++o)
          for (int d = 0; d < num_distances_; ++d)
            accumulator(o, d).add(first_of(results_[r], d)[o], second_of(results_[r], d)[o],
                                  row(r));
      if (!report_progress(first + rows)) return std::nullopt;
    }
    for (int i = 0; i < num_inputs_; ++i)
      if (!sweep_for_sensitivity(i)) return std::nullopt;
    return report();
  }

 private:
  // Must be at least kFidelitySteps, since a sensitivity sweep puts all its steps into these
  // buffers as one batch.
  static constexpr int kBatch = 4096;

  std::span<std::int16_t> row(int r) {
    return std::span(stored_).subspan(static_cast<std::size_t>(r) * num_inputs_, num_inputs_);
  }

  bool report_progress(long long done) {
    return !options_.progress || options_.progress(done, total_);
  }

  DistanceAccumulator& accumulator(int o, int d) { return accumulators_[o * kDistances + d]; }

  // Input i over its steps, the others at their midpoints: one batch.
  bool sweep_for_sensitivity(int i) {
    for (int s = 0; s < kFidelitySteps; ++s) {
      // Every input is written again because the buffer still holds the previous batch; input i is
      // then set over its midpoint.
      for (int j = 0; j < num_inputs_; ++j) row(s)[j] = points_.step(j, kMidpointStep);
      row(s)[i] = points_.step(i, s);
    }
    engines_.run(kFidelitySteps, stored_, results_);
    for (int s = 0; s < kFidelitySteps; ++s)
      for (int o = 0; o < num_outputs_; ++o)
        for (int d = 0; d < num_distances_; ++d) {
          // Sweep differences go only into this maximum, not into the accumulators, so they leave
          // the mean, rms and worst point of the plan unchanged.
          double& largest = sensitivity_[o * kDistances + d][i];
          largest = std::max(largest, difference_or_zero(first_of(results_[s], d)[o],
                                                         second_of(results_[s], d)[o]));
        }
    return report_progress(points_.size() + static_cast<long long>(i + 1) * kFidelitySteps);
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
      // Joins the two sources of a distance's figures: the accumulator, given the output's range
      // in design units for the percentage, and the sweep maxima.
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
  int num_inputs_, num_outputs_, num_distances_;
  std::vector<DistanceAccumulator> accumulators_;
  std::vector<std::vector<double>> sensitivity_;
  std::vector<std::int16_t> stored_;
  std::vector<EnginesAt> results_;
  long long total_ = 0;
};

}  // namespace

std::optional<FidelityReport> compute_fidelity(const KnowledgeBase& kb,
                                               const FidelityOptions& options) {
  return ReportRun(kb, options).run();
}

std::optional<std::vector<SuggestionFigures>> compute_suggestions(const KnowledgeBase& kb,
                                                                  const FidelityReport& report,
                                                                  const FidelityOptions& options) {
  // All changes are gathered before any is evaluated, because the progress total needs their
  // number.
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
        // A run also reports its sweep points, which go beyond per_report; the cap keeps one
        // change from eating into the next one's share. With 3 changes of 65025 points, the second
        // run ending at 65535 is reported as 130050 of 195075.
        return options.progress(static_cast<long long>(k) * per_report + std::min(done, per_report),
                                static_cast<long long>(changes.size()) * per_report);
      };
    // A fresh copy each time, so that changes do not add up.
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
  // Builds the engines anew on each call, so many points are better served by one Engines object
  // and batches. `stored` must hold a value for every input.
  Engines engines(kb, original);
  EnginesAt at;
  engines.run(1, stored, std::span(&at, 1));
  return at;
}

}  // namespace nevra
