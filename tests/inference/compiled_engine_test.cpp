/*
 * Checks that a compiled engine gives the same results as the plain rules, whichever path it
 * takes: the fast kernels, the rule-by-rule path of small knowledge bases, or the plain rules
 * themselves for those the fast path does not take. Random tests run both sides from one starting
 * state and compare the whole state afterwards. They also count how often the intended path was
 * taken, so that a test cannot pass by avoiding it. Fixed cases pin the numbers of the two-rule
 * example and the conditions that rule out the fast path.
 */
#include "inference/compiled_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "inference/random_knowledge_base.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

class CompiledEngineKernels : public testing::TestWithParam<CompiledEngine::Kernels> {
 protected:
  // Kernel sets this machine does not support are skipped before any engine is constructed with
  // them.
  void SetUp() override {
    if (!CompiledEngine::supported(GetParam())) GTEST_SKIP() << "not supported here";
  }
};

TEST_P(CompiledEngineKernels, MatchThePlainRulesOnRandomKnowledgeBases) {
  RandomKb random(20261221);
  int fast = 0;
  for (int n = 0; n < 400; ++n) {
    const KnowledgeBase kb = random.make();
    const CompiledEngine engine(kb, GetParam());
    fast += engine.fast();
    for (int k = 0; k < 20; ++k) {
      const InferenceState start = random.state();
      InferenceState expected = start, actual = start;
      evaluate_crisp(kb, expected);
      engine.evaluate_crisp(actual);
      ASSERT_TRUE(same_state(expected, actual)) << "knowledge base " << n << ", crisp " << k;
      // Both states are reset because the crisp evaluation has written to them; the scaled one
      // must start from the same random state.
      expected = start;
      actual = start;
      evaluate_scaled(kb, expected);
      engine.evaluate_scaled(actual);
      ASSERT_TRUE(same_state(expected, actual)) << "knowledge base " << n << ", scaled " << k;
    }
  }
  // An engine that is not fast leaves the work to the plain rules, where agreement proves nothing
  // about the kernels. More than 100 of the 400 must therefore be fast.
  EXPECT_GT(fast, 100) << "too few random knowledge bases took the fast path";
}

// The sweep by its definition: one plain evaluation per sample.
SurfaceSamples plain_sweep(const KnowledgeBase& kb, InferenceState& st, int x, int y) {
  SurfaceSamples samples;
  for (int s = 0; s < kSurfaceSamples; ++s) {
    // The state belongs to the caller and is not reset between samples, so on return it is that of
    // the last sample. The sweep test compares this final state as well as the samples.
    st.scaled_inputs[x] = static_cast<ScaledValue>(s);
    evaluate_scaled(kb, st);
    samples[s] = st.scaled_outputs[y];
  }
  return samples;
}

TEST_P(CompiledEngineKernels, SweepMatchesThePlainRules) {
  RandomKb random(4711);
  for (int n = 0; n < 150; ++n) {
    const KnowledgeBase kb = random.make();
    const CompiledEngine engine(kb, GetParam());
    const int x = random.uniform(0, kMaxInputs - 1), y = random.uniform(0, kMaxOutputs - 1);
    const InferenceState start = random.state();
    InferenceState expected = start, actual = start;
    const SurfaceSamples expected_samples = plain_sweep(kb, expected, x, y);
    EXPECT_EQ(engine.sweep(actual, x, y), expected_samples) << "knowledge base " << n;
    ASSERT_TRUE(same_state(expected, actual)) << "knowledge base " << n;
  }
}

// The names become part of the test names, so kernels_name must give a different one for each
// value, kBest included.
INSTANTIATE_TEST_SUITE_P(All, CompiledEngineKernels,
                         testing::Values(CompiledEngine::Kernels::kBest,
                                         CompiledEngine::Kernels::kPortable,
                                         CompiledEngine::Kernels::kSsse3,
                                         CompiledEngine::Kernels::kAvx2,
                                         CompiledEngine::Kernels::kAvx512),
                         [](const auto& info) { return kernels_name(info.param); });

// The rule-by-rule path of small knowledge bases, on every field a file can
// hold: the whole state after one evaluation, and a batch's outputs.
TEST(CompiledEngine, SmallKnowledgeBasesGoRuleByRuleAsThePlainRulesDo) {
  RandomKb random(1221);
  int small = 0;
  for (int n = 0; n < 600; ++n) {
    const KnowledgeBase kb = random.make_small();
    const CompiledEngine engine(kb);
    small += engine.small();
    for (int k = 0; k < 10; ++k) {
      const InferenceState start = random.state();
      InferenceState expected = start, actual = start;
      evaluate_crisp(kb, expected);
      engine.evaluate_crisp(actual);
      ASSERT_TRUE(same_state(expected, actual)) << "knowledge base " << n << ", crisp " << k;
    }
    std::vector<std::int16_t> in, out(std::size_t{8} * engine.num_outputs()), expected;
    for (int row = 0; row < 8; ++row) {
      InferenceState st;
      // A batch row carries only num_inputs values, so any further inputs of the state stay as a
      // new InferenceState has them.
      for (int i = 0; i < engine.num_inputs(); ++i) {
        st.scaled_inputs[i] = static_cast<std::int16_t>(random.uniform(-40, 300));
        in.push_back(st.scaled_inputs[i]);
      }
      evaluate_scaled(kb, st);
      // Appended row after row, the outputs take the layout evaluate_scaled_rows writes, and the
      // two vectors compare directly.
      expected.insert(expected.end(), st.scaled_outputs, st.scaled_outputs + engine.num_outputs());
    }
    engine.evaluate_scaled_rows(8, in, out);
    ASSERT_EQ(out, expected) << "knowledge base " << n;
  }
  // More than half of the 600 must take the path under test.
  EXPECT_GT(small, 300) << "too few small knowledge bases went rule by rule";
}

TEST(CompiledEngine, TwoRuleExampleTakesTheFastPath) {
  const KnowledgeBase kb = two_rule_example_kb();
  const CompiledEngine engine(kb);
  EXPECT_TRUE(engine.fast());
  InferenceState st;
  st.crisp_inputs[0] = 35;
  engine.evaluate_crisp(st);
  // A fires at 219 and B at 190. With LOW at 0 and MID at 128 the weighted mean is 190 * 128 /
  // 409, about 59.5, which is cut to 59.
  EXPECT_EQ(st.fuzzy_inputs[0][0], 219);
  EXPECT_EQ(st.fuzzy_inputs[0][1], 190);
  EXPECT_EQ(st.scaled_outputs[0], 59);
  EXPECT_EQ(st.crisp_outputs[0], 23);
}

TEST(CompiledEngine, HandsOddKnowledgeBasesToThePlainRules) {
  // Each copy of the example is changed in one place only, so either oddity alone must be enough
  // to rule out the fast path.
  KnowledgeBase reversed = two_rule_example_kb();
  reversed.set_input_mf_scaled(0, 1, 3, -5);  // a range with max below min gives such slopes
  EXPECT_FALSE(CompiledEngine(reversed).fast());

  KnowledgeBase beyond = two_rule_example_kb();
  // The example has one input, so a run computes no memberships for input 4 and the rule depends
  // on what the state already held.
  beyond.set_rule_ant(1, 0, antecedent_code(4, 0));  // reads a row left by an earlier run
  EXPECT_FALSE(CompiledEngine(beyond).fast());
}

}  // namespace
}  // namespace nevra
