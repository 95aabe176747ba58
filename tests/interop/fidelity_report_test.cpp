/*
 * Checks the distance figures from the bottom up: single points worked out by hand, then whole
 * reports, then the suggestions drawn from a report. A DistanceAccumulator takes pairs of optional
 * outputs with their stored point, and finish() turns them into maximum, mean, rms and worst
 * point. compute_fidelity yields such figures for 8-bit against model and, when an original is
 * supplied, for model and 8-bit against that original. Several tests take the reported worst point
 * and evaluate it again, so the maximum is confirmed by a second route.
 */
#include "interop/fidelity_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "inference/inference.h"
#include "interop/fidelity_fixtures.h"

namespace nevra {
namespace {

using testing::identity_kb;
using testing::ramp_kb;
using testing::slope_six_kb;
using testing::three_input_kb;

// Runs without an original or a progress callback. The check is an EXPECT because gtest's ASSERT
// macros return without a value and so do not compile in a function that returns one.
FidelityReport report_of(const KnowledgeBase& kb, int hypercube_points = 2000) {
  FidelityOptions options;
  options.hypercube_points = hypercube_points;
  auto report = compute_fidelity(kb, options);
  EXPECT_TRUE(report.has_value());
  return *report;
}

TEST(FidelityEngines, RampByHand) {
  // Scaled x = x * 2.55; the target's edges climb 3 per scaled unit from 51.
  struct Case {
    std::int16_t x;
    double eight_bit, model;
  };
  const Case cases[] = {
      {20, 0, 0},      // LO 255, HI 0
      {40, 60, 50},    // scaled 102: LO 255 - 51 * 3 = 102, HI 153 -> 153 -> 60
      {53, 99, 82.5},  // scaled 135: LO 3, HI 252 -> 252 -> 98.8 -> 99
      {60, 100, 100},  // scaled 153: LO 0, HI 255
  };
  const KnowledgeBase kb = ramp_kb();
  DistanceAccumulator quantisation;
  for (const Case& c : cases) {
    const std::int16_t stored[] = {c.x};
    const EnginesAt at = evaluate_engines_at(kb, stored, {});
    EXPECT_DOUBLE_EQ(*at.eight_bit[0], c.eight_bit) << c.x;
    EXPECT_DOUBLE_EQ(*at.model[0], c.model) << c.x;
    // The knowledge base has one output; the slot after it must be empty and not read as 0.
    EXPECT_FALSE(at.eight_bit[1].has_value());
    quantisation.add(at.eight_bit[0], at.model[0], stored);
  }
  // The second argument is the width of the output range, the base for max_pct; with 100 the
  // percentage equals the distance itself.
  const DistanceFigures f = quantisation.finish(kb, 100);
  EXPECT_DOUBLE_EQ(f.max, 16.5);
  EXPECT_DOUBLE_EQ(f.max_pct, 16.5);
  EXPECT_EQ(*f.at, std::vector<double>{53});
  // The four distances are 0, 10, 16.5 and 0. Points that agree still count in the divisor, so the
  // mean is 26.5 / 4 = 6.625.
  EXPECT_DOUBLE_EQ(f.mean, (10 + 16.5) / 4);
  EXPECT_DOUBLE_EQ(f.rms, std::sqrt((10 * 10 + 16.5 * 16.5) / 4));
  EXPECT_EQ(f.compared, 4);
  EXPECT_EQ(f.no_output_mismatch, 0);
}

TEST(FidelityEngines, NoOutputOnOneSideIsCountedApart) {
  const KnowledgeBase kb = ramp_kb();
  DistanceAccumulator d;
  const std::int16_t p[] = {1};
  d.add(std::nullopt, 5.0, p);
  d.add(5.0, std::nullopt, p);
  // Both sides lacking an output is agreement: it adds neither to the mismatches nor to the
  // compared points, so the counts below are 2 and 1.
  d.add(std::nullopt, std::nullopt, p);
  d.add(2.0, 3.0, p);
  const DistanceFigures f = d.finish(kb, 0);
  EXPECT_EQ(f.no_output_mismatch, 2);
  EXPECT_EQ(f.compared, 1);
  EXPECT_DOUBLE_EQ(f.max, 1);
  EXPECT_DOUBLE_EQ(f.mean, 1);
  EXPECT_TRUE(std::isnan(f.max_pct));  // an empty output range has no percentages
  // With nothing added there is no worst point, so at must stay empty.
  EXPECT_FALSE(DistanceAccumulator().finish(kb, 10).at.has_value());
}

TEST(FidelityReport, RampOverTheFullGrid) {
  const FidelityReport r = report_of(ramp_kb());
  EXPECT_TRUE(r.plan.full_grid);
  EXPECT_EQ(r.points, 255);
  ASSERT_EQ(r.outputs.size(), 1u);
  const OutputFidelity& y = r.outputs[0];
  EXPECT_EQ(y.name, "y");
  EXPECT_EQ(y.min, 0);
  EXPECT_EQ(y.max, 100);
  // Between 20 and 53 the target climbs 3 where the design climbs 2.5; at
  // 53 its HI has reached 252 of 255, past that its output is held at 100.
  EXPECT_DOUBLE_EQ(y.quantisation.max, 16.5);
  EXPECT_EQ(*y.quantisation.at, std::vector<double>{53});
  EXPECT_EQ(y.quantisation.compared, 255);
  // With a single input there are no others to hold at their midpoints, so the sweep along x
  // visits the same 255 values as the grid and finds the same maximum.
  EXPECT_EQ(y.quantisation.sensitivity, std::vector<double>{16.5});
  EXPECT_FALSE(y.conversion.has_value());
  EXPECT_FALSE(y.total.has_value());
}

TEST(FidelityReport, ExactDesignReportsZero) {
  const FidelityReport r = report_of(identity_kb());
  const DistanceFigures& q = r.outputs[0].quantisation;
  EXPECT_EQ(q.compared, 255);
  EXPECT_NEAR(q.max, 0, 1e-9);
  EXPECT_NEAR(q.rms, 0, 1e-9);
  EXPECT_EQ(q.no_output_mismatch, 0);
  for (const EdgeAnalysis& e : r.edges) EXPECT_FALSE(e.flagged);
}

TEST(FidelityReport, OriginalGivesConversionAndTotal) {
  // An "original" that reads 1 higher than the model wherever it gives an
  // output, and none below x = 10.
  const KnowledgeBase kb = ramp_kb();
  const FloatModel model(kb);
  FidelityOptions options;
  // The lambda refers to the local model, which therefore has to live until the last call through
  // options. The reset comes before the shift, so the outputs that were removed are not touched.
  options.original = [&](std::span<const double> x) {
    FloatOutputs out = model.evaluate(x);
    if (x[0] < 10) out[0].reset();
    if (out[0]) *out[0] += 1;
    return out;
  };
  const FidelityReport r = *compute_fidelity(kb, options);
  const OutputFidelity& y = r.outputs[0];
  ASSERT_TRUE(y.conversion && y.total);
  EXPECT_NEAR(y.conversion->max, 1, 1e-12);
  EXPECT_NEAR(y.conversion->mean, 1, 1e-12);
  // Step 24 gives 9.45, stored as 9, and step 25 gives 9.84, stored as 10, so steps 0 to 24 lose
  // their output.
  EXPECT_EQ(y.conversion->no_output_mismatch, 25);  // steps 0..24: round(k * 100 / 254) < 10
  EXPECT_EQ(y.total->no_output_mismatch, 25);
  // Quantisation compares the 8-bit engine with the model, so gaps in the original must not show
  // here.
  EXPECT_EQ(y.quantisation.no_output_mismatch, 0);
  // Over x >= 10 the target lies 16.5 above the model at 53, so 15.5 above
  // the original; the largest total distance lies where the target is
  // below the original.
  EXPECT_GE(y.total->max, 15.5);
  const std::vector<std::int16_t> worst = y.total->at_stored;
  const EnginesAt at = evaluate_engines_at(kb, worst, options.original);
  EXPECT_DOUBLE_EQ(std::abs(*at.eight_bit[0] - *at.original[0]), y.total->max);
}

TEST(FidelityReport, WorstPointReevaluatesToTheMaximum) {
  const KnowledgeBase kb = three_input_kb();
  const FidelityReport r = report_of(kb);
  EXPECT_FALSE(r.plan.full_grid);
  // Three pairs of inputs with 255 x 255 points each, then the hypercube: 195075 + 2000 = 197075.
  EXPECT_EQ(r.points, 3 * 255 * 255 + 2000);
  ASSERT_EQ(r.outputs.size(), 2u);
  const FloatModel model(kb);
  for (int o = 0; o < 2; ++o) {
    const DistanceFigures& q = r.outputs[o].quantisation;
    ASSERT_TRUE(q.at.has_value());
    EXPECT_GT(q.max, 0);
    // The plain engine from the crisp inputs the evaluator would be given.
    InferenceState st;
    for (int i = 0; i < 3; ++i) {
      // Design units times SCALE give the stored integer back; rounding absorbs what the division
      // to design units may have lost.
      st.crisp_inputs[i] = static_cast<std::int16_t>(std::lround((*q.at)[i] * kb.SCALE));
      EXPECT_EQ(st.crisp_inputs[i], q.at_stored[i]);
    }
    evaluate_crisp(kb, st);
    // The crisp output is meaningful only if some rule fired, so this is checked before it is
    // read.
    ASSERT_NE(st.scaled_outputs[o], NO_OUTPUT);
    const double eight_bit = st.crisp_outputs[o] / static_cast<double>(kb.SCALE);
    EXPECT_DOUBLE_EQ(std::abs(eight_bit - *model.evaluate(*q.at)[o]), q.max) << o;
    EXPECT_DOUBLE_EQ(q.max_pct, 100 * q.max / (r.outputs[o].max - r.outputs[o].min));
  }
}

TEST(FidelityReport, SensitivityIsTheLargestDifferenceAlongEachInput) {
  const KnowledgeBase kb = three_input_kb();
  // The sweeps are separate from the sampled points, so the hypercube can be left out to save
  // time.
  const FidelityReport r = report_of(kb, 0);
  const SamplePoints points(kb, r.plan);
  for (int i = 0; i < 3; ++i) {
    double largest = 0;
    for (int s = 0; s < kFidelitySteps; ++s) {
      // Step 127 is the middle of steps 0 to 254; the other inputs stay there while input i runs
      // over its range.
      std::vector<std::int16_t> x = {points.step(0, 127), points.step(1, 127), points.step(2, 127)};
      x[i] = points.step(i, s);
      const EnginesAt at = evaluate_engines_at(kb, x, {});
      // Points where either side has no output are skipped, as they have no distance.
      if (at.eight_bit[1] && at.model[1])
        largest = std::max(largest, std::abs(*at.eight_bit[1] - *at.model[1]));
    }
    EXPECT_DOUBLE_EQ(r.outputs[1].quantisation.sensitivity[i], largest) << i;
  }
}

TEST(FidelityReport, ProgressRunsToTheEndAndCanStop) {
  const KnowledgeBase kb = three_input_kb();
  FidelityOptions options;
  options.hypercube_points = 1000;
  long long last_done = -1, last_total = 0, calls = 0;
  options.progress = [&](long long done, long long total) {
    EXPECT_GE(done, last_done);
    last_done = done;
    last_total = total;
    ++calls;
    return true;
  };
  ASSERT_TRUE(compute_fidelity(kb, options).has_value());
  // More than three calls in a full run make the stop at the third call below a real interruption.
  EXPECT_GT(calls, 3);
  EXPECT_EQ(last_done, last_total);
  // The last term is the sensitivity sweeps, 255 steps for each of three inputs; the total is
  // 195075 + 1000 + 765 = 196840.
  EXPECT_EQ(last_total, 3 * 255 * 255 + 1000 + 3 * 255);

  calls = 0;
  options.progress = [&](long long, long long) { return ++calls < 3; };
  EXPECT_FALSE(compute_fidelity(kb, options).has_value());
  // No further call may follow the one that returned false.
  EXPECT_EQ(calls, 3);
}

TEST(FidelityReport, KnowledgeBasesWithoutInputsOrOutputs) {
  const KnowledgeBase empty;
  const FidelityReport none = report_of(empty);
  // No inputs leave a grid of one point, the empty one, not a grid of zero points.
  EXPECT_EQ(none.points, 1);
  EXPECT_TRUE(none.outputs.empty());
  EXPECT_TRUE(none.edges.empty());
  // An output but no input: every rule without antecedents fires fully.
  const KnowledgeBase constant = testing::build_kb(1, {}, {{"y", 0, 100, {30}}}, {{{}, {{0, 0}}}});
  const FidelityReport r = report_of(constant);
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.outputs[0].quantisation.compared, 1);
  // The worst point is present but has no coordinates, which differs from having no worst point.
  EXPECT_EQ(*r.outputs[0].quantisation.at, std::vector<double>{});
}

TEST(FidelitySuggestions, TheSuggestionMakesTheEdgeExactAndTheMaximumDrops) {
  const KnowledgeBase kb = slope_six_kb();
  const FidelityReport before = report_of(kb);
  const DistanceFigures& q = before.outputs[0].quantisation;
  // The worst point lies on the HIGH edge as the design or the target draws it.
  EXPECT_GE((*q.at)[0], 100);
  EXPECT_LE((*q.at)[0], 142.5);

  const auto all = compute_suggestions(kb, before, {});
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 2u);
  const SuggestionFigures& best = (*all)[0];
  // The rise from 1000 to 1425 is 425 stored units wide, and 2550 / 425 = 6 is a whole slope, so
  // design and target end at the same place.
  EXPECT_EQ(best.change.to, 1425);
  EXPECT_FALSE(best.edge_after.flagged);
  EXPECT_DOUBLE_EQ(best.edge_after.design_end, best.edge_after.target_end);
  EXPECT_LT(best.outputs_after[0].quantisation.max, q.max - 2);
  EXPECT_EQ((*all)[1].change.to, 1255);
}

}  // namespace
}  // namespace nevra
