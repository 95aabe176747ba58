/*
 * Checks the compiled engine's batch, single and sweep evaluations, the 2-D control surface and
 * the engine cache against the plain rules, evaluate_scaled and evaluate_crisp, which serve as the
 * reference. The comparisons run the plain rules one row or sample at a time and then require
 * exact equality, with no tolerance. The parameterized tests draw knowledge bases from a seeded
 * generator and repeat for each pair of kernel set and accumulation. The other tests mostly edit
 * the two-rule example, whose numbers can be followed by hand.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "inference/compiled_engine.h"
#include "inference/control_surface_2d.h"
#include "inference/engine_cache.h"
#include "inference/random_knowledge_base.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

using Kernels = CompiledEngine::Kernels;

// The rows lie one after another, width values to a row. The draw from -20 to 280 reaches a little
// past both ends of the swept samples 0 to 254, so that inputs below, inside and above that span
// can come up.
std::vector<std::int16_t> random_rows(RandomKb& random, int rows, int width) {
  std::vector<std::int16_t> values(static_cast<std::size_t>(rows) * width);
  for (auto& v : values)
    v = random.chance(20) ? random.any16() : static_cast<std::int16_t>(random.uniform(-20, 280));
  return values;
}

using Variant = std::tuple<Kernels, CompiledEngine::Accumulation>;

// Every kernel set with each accumulation, forced and chosen by the firing
// count, so that both accumulations are checked on every set.
class EngineVariants : public testing::TestWithParam<Variant> {
 protected:
  // A skip in SetUp keeps the test body from running, so no engine is built with kernels this
  // machine does not support.
  void SetUp() override {
    if (!CompiledEngine::supported(std::get<0>(GetParam()))) GTEST_SKIP() << "not supported here";
  }
  // A test body must build its engines here to be repeated on every variant; one constructed
  // directly would ignore the test parameter.
  CompiledEngine engine(const KnowledgeBase& kb) const {
    return CompiledEngine(kb, std::get<0>(GetParam()), std::get<1>(GetParam()));
  }
};

// Each row as evaluate_scaled and evaluate_crisp give it on a fresh state,
// with and without threads (5000 rows are enough to split).
TEST_P(EngineVariants, BatchRowsMatchThePlainRules) {
  RandomKb random(99);
  for (int n = 0; n < 120; ++n) {
    const KnowledgeBase kb = n % 2 == 0 ? random.make() : random.make_dense();
    const CompiledEngine engine = this->engine(kb);
    const int ni = engine.num_inputs(), no = engine.num_outputs();
    // The batches of 5000 come at n 0, 30, 60 and 90. The others stay at 40 rows, since the plain
    // rules run twice for each row and clamp setting.
    const int rows = n % 30 == 0 ? 5000 : 40;
    const std::vector<std::int16_t> in = random_rows(random, rows, ni);
    for (const auto clamp : {CompiledEngine::Clamp::kNo, CompiledEngine::Clamp::kToRange}) {
      // Each row has one state for the scaled run and another for the crisp run, so that nothing
      // computed for one reaches another.
      std::vector<InferenceState> expected_scaled(rows), expected_crisp(rows);
      for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < ni; ++i) {
          // Input i of row r is at r * ni + i: with 3 inputs, input 1 of row 2 is in[7]. The same
          // number serves as a scaled value in one run and as a crisp value in the other.
          const std::int16_t x = in[r * ni + i];
          expected_scaled[r].scaled_inputs[i] = x;
          // Clamped as the evaluator clamps: to min, then to max (so a range
          // with max below min gives max).
          std::int16_t clamped = x;
          // With min 10 and max 5, an x of 7 is raised to 10 and then lowered to 5; testing max
          // first would give 10.
          if (clamp == CompiledEngine::Clamp::kToRange) {
            if (clamped < kb.input_min(i)) clamped = kb.input_min(i);
            if (clamped > kb.input_max(i)) clamped = kb.input_max(i);
          }
          expected_crisp[r].crisp_inputs[i] = clamped;
        }
        evaluate_scaled(kb, expected_scaled[r]);
        evaluate_crisp(kb, expected_crisp[r]);
      }
      for (const int threads : {1, 3}) {
        // Outputs are laid out like the inputs, with no values to a row. New buffers for each
        // thread count keep results of the first run from passing for those of the second.
        std::vector<std::int16_t> scaled(rows * no), crisp(rows * no), from_crisp(rows * no);
        engine.evaluate_scaled_rows(rows, in, scaled, threads);
        engine.evaluate_crisp_rows(rows, in, clamp, crisp, from_crisp, threads);
        for (int r = 0; r < rows; ++r) {
          for (int o = 0; o < no; ++o) {
            ASSERT_EQ(scaled[r * no + o], expected_scaled[r].scaled_outputs[o])
                << "knowledge base " << n << ", row " << r << ", output " << o;
            // The scaled outputs of the crisp run are checked before the crisp ones, so that a
            // wrong inference is told apart from a wrong conversion to crisp.
            ASSERT_EQ(from_crisp[r * no + o], expected_crisp[r].scaled_outputs[o])
                << "knowledge base " << n << ", row " << r << ", output " << o;
            ASSERT_EQ(crisp[r * no + o], expected_crisp[r].crisp_outputs[o])
                << "knowledge base " << n << ", row " << r << ", output " << o;
          }
        }
      }
    }
  }
}

// The whole state of single evaluations, and sweeps, on the same variants.
TEST_P(EngineVariants, StatesAndSweepsMatchThePlainRules) {
  RandomKb random(31337);
  for (int n = 0; n < 200; ++n) {
    const KnowledgeBase kb = n % 2 == 0 ? random.make() : random.make_dense();
    const CompiledEngine engine = this->engine(kb);
    for (int k = 0; k < 10; ++k) {
      const InferenceState start = random.state();
      InferenceState expected = start, actual = start;
      evaluate_scaled(kb, expected);
      engine.evaluate_scaled(actual);
      ASSERT_TRUE(same_state(expected, actual)) << "knowledge base " << n << ", state " << k;
    }
    // The axes are drawn up to kMaxInputs and kMaxOutputs and not up to this knowledge base's own
    // counts, so a sweep may name an input or output past them.
    const int x = random.uniform(0, kMaxInputs - 1), y = random.uniform(0, kMaxOutputs - 1);
    const InferenceState start = random.state();
    // One state is carried through all samples and only the swept input is set anew, so whatever
    // an evaluation leaves behind is there for the next one.
    InferenceState expected = start;
    SurfaceSamples expected_samples, actual_samples;
    for (int s = 0; s < kSurfaceSamples; ++s) {
      expected.scaled_inputs[x] = static_cast<ScaledValue>(s);
      evaluate_scaled(kb, expected);
      expected_samples[s] = expected.scaled_outputs[y];
    }
    engine.sweep_samples(start, x, y, actual_samples);
    ASSERT_EQ(actual_samples, expected_samples) << "knowledge base " << n;
  }
}

// The accumulation's enum value indexes the table, so the strings must stay in the order of the
// enumerators, and a new enumerator needs a string here. GoogleTest also requires the names to be
// unique and free of spaces and punctuation.
std::string variant_name(const testing::TestParamInfo<Variant>& info) {
  static const char* const kAccumulation[] = {"Auto", "Sparse", "Masked"};
  return std::string(kernels_name(std::get<0>(info.param))) +
         kAccumulation[static_cast<int>(std::get<1>(info.param))];
}

// Four kernel sets by three accumulations give 12 variants of each test above.
INSTANTIATE_TEST_SUITE_P(All, EngineVariants,
                         testing::Combine(testing::Values(Kernels::kPortable, Kernels::kSsse3,
                                                          Kernels::kAvx2, Kernels::kAvx512),
                                          testing::Values(CompiledEngine::Accumulation::kAuto,
                                                          CompiledEngine::Accumulation::kSparse,
                                                          CompiledEngine::Accumulation::kMasked)),
                         variant_name);

// Crisp outputs over output ranges up to the whole 16 bits, with singleton
// positions anywhere: the engine's crisp conversion is to_crisp's.
TEST(BatchEvaluation, CrispOutputsMatchOnExtremeOutputRanges) {
  // From -32768 to 32767 the width is 65535, which does not fit in 16 bits, so the conversion must
  // compute in something wider. The other ranges are reversed, a single point, or only a few units
  // wide.
  const std::int16_t ranges[][2] = {{-32768, 32767}, {32767, -32768}, {0, 0}, {-5, 3}, {100, 101}};
  const std::int16_t positions[] = {-32768, -1000, -1, 0, 77, 255, 256, 5000, 32767};
  for (const auto& range : ranges) {
    for (const std::int16_t position : positions) {
      KnowledgeBase kb = two_rule_example_kb();
      kb.set_output_min(0, range[0]);
      kb.set_output_max(0, range[1]);
      // The position is set in scaled form and no rescale_knowledge_base follows, so it stays as
      // given even where it lies outside the range.
      kb.set_output_mf_scaled(0, 1, 0, position);
      // Naming a kernel set keeps this small knowledge base off the rule-by-rule path.
      const CompiledEngine engine(kb, Kernels::kPortable);
      for (int x = 0; x < kSurfaceSamples; x += 7) {
        InferenceState expected, actual;
        expected.crisp_inputs[0] = actual.crisp_inputs[0] = static_cast<std::int16_t>(x);
        evaluate_crisp(kb, expected);
        engine.evaluate_crisp(actual);
        ASSERT_TRUE(same_state(expected, actual))
            << "range " << range[0] << ".." << range[1] << ", position " << position << ", x " << x;
      }
    }
  }
}

// Rule by rule where that is quicker, unless a kernel set is named.
TEST(BatchEvaluation, SmallKnowledgeBasesGoRuleByRuleUnlessKernelsAreNamed) {
  const KnowledgeBase small = two_rule_example_kb();
  EXPECT_TRUE(CompiledEngine(small).small());
  EXPECT_FALSE(CompiledEngine(small, Kernels::kPortable).small());
  RandomKb random(5);
  EXPECT_FALSE(CompiledEngine(random.make_dense()).small());
}

// With one input and one output, n rows need n values in each span. Too many rows, either output
// span being short and a negative count are each refused, while zero rows with empty spans are a
// valid call.
TEST(BatchEvaluation, RejectsSpansThatDoNotHoldTheRows) {
  const KnowledgeBase kb = two_rule_example_kb();  // 1 input, 1 output
  const CompiledEngine engine(kb);
  std::vector<std::int16_t> in(3), out(3), crisp(3);
  EXPECT_NO_THROW(engine.evaluate_scaled_rows(3, in, out));
  EXPECT_THROW(engine.evaluate_scaled_rows(4, in, out), std::invalid_argument);
  EXPECT_THROW(engine.evaluate_scaled_rows(3, in, std::span(out).first(2)), std::invalid_argument);
  EXPECT_THROW(engine.evaluate_scaled_rows(-1, in, out), std::invalid_argument);
  EXPECT_THROW(
      engine.evaluate_crisp_rows(3, in, CompiledEngine::Clamp::kNo, crisp, std::span(out).first(1)),
      std::invalid_argument);
  EXPECT_NO_THROW(engine.evaluate_scaled_rows(0, {}, {}));
}

// The 2-D surface by its definition: one plain evaluation per sample.
Surface2D plain_surface_2d(const KnowledgeBase& kb, const InferenceState& st, int x, int y,
                           int output) {
  InferenceState held = st;
  // Only inputs the knowledge base counts are converted from their crisp values; the rest keep the
  // scaled values of st. The min with kMaxInputs keeps the loop inside the arrays should
  // num_inputs be larger.
  for (int i = 0; i < std::min<int>(kb.num_inputs, kMaxInputs); ++i)
    held.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i));
  Surface2D samples(kSurface2DSamples);
  for (int row = 0; row < kSurfaceSamples; ++row) {
    for (int column = 0; column < kSurfaceSamples; ++column) {
      // Each sample starts from the held state, so the result cannot depend on the order in which
      // rows are computed, by one thread or by several.
      InferenceState sample = held;
      sample.scaled_inputs[y] = static_cast<ScaledValue>(row);
      sample.scaled_inputs[x] = static_cast<ScaledValue>(column);
      evaluate_scaled(kb, sample);
      samples[row * kSurfaceSamples + column] = sample.scaled_outputs[output];
    }
  }
  return samples;
}

TEST(ControlSurface2D, EqualsEvaluateScaledSampleBySample) {
  RandomKb random(2026);
  for (int n = 0; n < 10; ++n) {
    const KnowledgeBase kb = random.make();
    const int x = random.uniform(0, kMaxInputs - 1);
    // The offset is at least 1 and below kMaxInputs, so y never equals x. With eight inputs, x 6
    // and offset 3 give y 1.
    const int y = (x + random.uniform(1, kMaxInputs - 1)) % kMaxInputs;
    const int output = random.uniform(0, kMaxOutputs - 1);
    const InferenceState st = random.state();
    const Surface2D expected = plain_surface_2d(kb, st, x, y, output);
    for (const int threads : {1, 4}) {
      const InferenceState before = st;
      const Surface2D actual = compute_surface_2d(kb, st, x, y, output, threads);
      // The size is asserted first because the loop below indexes up to kSurface2DSamples.
      ASSERT_EQ(actual.size(), expected.size());
      for (int k = 0; k < kSurface2DSamples; ++k)
        ASSERT_EQ(actual[k], expected[k])
            << "knowledge base " << n << ", threads " << threads << ", row " << k / kSurfaceSamples
            << ", column " << k % kSurfaceSamples;
      EXPECT_TRUE(same_state(before, st));
    }
  }
}

TEST(ControlSurface2D, RowsFollowTheRowInput) {
  // Two inputs, the rules of the two-rule example on input 0 and a copy of
  // its A on input 1 added to the first rule: rows differ where input 1 does.
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_inputs = 2;
  kb.set_input_max(1, 100);
  kb.num_input_mfs[1] = 1;
  for (int k = 0; k < 4; ++k) kb.set_input_mf_point(1, 0, k, kb.input_mf_point(0, 0, k));
  kb.num_rule_ants[0] = 2;
  kb.set_rule_ant(0, 1, antecedent_code(1, 0));
  // Must come after the range and points of input 1 are set, since the scaled forms that
  // evaluation reads are derived from them.
  rescale_knowledge_base(kb);
  const Surface2D samples = compute_surface_2d(kb, InferenceState{}, 0, 1, 0, 1);
  auto at = [&](int column, int row) { return samples[row * kSurfaceSamples + column]; };
  EXPECT_EQ(at(0, 0), 0);            // A 255 on both: LOW alone
  EXPECT_EQ(at(0, 254), NO_OUTPUT);  // input 1 past A: rule 0 silent, B 0
  EXPECT_EQ(at(120, 254), 128);      // B alone: MID
}

// The first call names one input twice, the next two have an axis outside the inputs, and the last
// has only its output out of range.
TEST(ControlSurface2D, RejectsAxesThatAreNotTwoInputs) {
  const KnowledgeBase kb = two_rule_example_kb();
  const InferenceState st;
  EXPECT_THROW(compute_surface_2d(kb, st, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(compute_surface_2d(kb, st, 0, 8, 0), std::invalid_argument);
  EXPECT_THROW(compute_surface_2d(kb, st, -1, 1, 0), std::invalid_argument);
  EXPECT_THROW(compute_surface_2d(kb, st, 0, 1, 4), std::invalid_argument);
}

TEST(EngineCache, CompilesAgainOnlyWhenTheKnowledgeBaseChanges) {
  KnowledgeBase kb = two_rule_example_kb();
  EngineCache cache;
  const CompiledEngine* first = &cache.engine_for(kb);
  EXPECT_EQ(&cache.engine_for(kb), first);
  EXPECT_EQ(cache.compilations(), 1);

  // An edit the caller makes reaches evaluations through the next call only.
  InferenceState before, after;
  // At 77, A is 255 and B 130, so with LOW at 0 and MID at 128 the output is 130 * 128 / 385, or
  // 43. Moving MID to 200 makes it about 67.5 before rounding, so the old and the new engine can
  // be told apart.
  before.scaled_inputs[0] = after.scaled_inputs[0] = 77;
  kb.set_output_mf_scaled(0, 1, 0, 200);
  // The old engine is used before engine_for is called again, because compiling anew may replace
  // the object that first points to.
  first->evaluate_scaled(before);
  EXPECT_EQ(before.scaled_outputs[0], 43);  // the compiled copy is untouched
  cache.engine_for(kb).evaluate_scaled(after);
  EXPECT_EQ(cache.compilations(), 2);
  InferenceState expected = after;
  evaluate_scaled(kb, expected);
  EXPECT_TRUE(same_state(expected, after));
  EXPECT_NE(after.scaled_outputs[0], 43);
}

}  // namespace
}  // namespace nevra
