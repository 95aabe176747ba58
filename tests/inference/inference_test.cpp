/*
 * Checks the fixed-point inference steps against numbers worked by hand: crisp input to 0..255,
 * grades, rule strengths, the larger strength kept per singleton, then the weighted mean of the
 * singleton positions. Most tests start from the two-rule example knowledge base, alter one thing
 * and evaluate an InferenceState. evaluate_crisp begins at crisp_inputs, while evaluate_scaled
 * expects scaled_inputs to be filled already. Several tests plant stale values in the state or in
 * unused slots, to pin down what an evaluation clears and what it leaves alone.
 */
#include "inference/inference.h"

#include <gtest/gtest.h>

#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

struct WorkedRow {
  std::int16_t crisp, scaled, grade_a, grade_b, strength1, strength2;
  std::int32_t weight_sum, weighted_sum;
  std::int16_t scaled_y, crisp_y;
};

TEST(Inference, TwoRuleExample) {
  const WorkedRow rows[] = {
      {30, 77, 255, 130, 255, 130, 385, 16640, 43, 17},
      {35, 89, 219, 190, 219, 190, 409, 24320, 59, 23},
      {0, 0, 255, 0, 255, 0, 255, 0, 0, 0},
      {100, 255, 0, 0, 0, 0, 0, 0, NO_OUTPUT, 392},
  };
  const KnowledgeBase kb = two_rule_example_kb();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.crisp);
    InferenceState st;
    st.crisp_inputs[0] = row.crisp;
    evaluate_crisp(kb, st);
    EXPECT_EQ(st.scaled_inputs[0], row.scaled);
    EXPECT_EQ(st.fuzzy_inputs[0][0], row.grade_a);
    EXPECT_EQ(st.fuzzy_inputs[0][1], row.grade_b);
    EXPECT_EQ(st.rule_strengths[0], row.strength1);
    EXPECT_EQ(st.rule_strengths[1], row.strength2);
    // The sums are rebuilt from the state over all slots, in 32 bits because a single product can
    // reach 255 * 255 = 65025.
    std::int32_t weight_sum = 0, weighted_sum = 0;
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      weight_sum += st.fuzzy_outputs[0][m];
      weighted_sum += st.fuzzy_outputs[0][m] * kb.output_mf_scaled(0, m, 0);
    }
    EXPECT_EQ(weight_sum, row.weight_sum);
    EXPECT_EQ(weighted_sum, row.weighted_sum);
    // When no rule fires this is NO_OUTPUT, and that value still passes through the output
    // scaling: 1000 * 100 / 255 gives the crisp 392, outside 0..100.
    EXPECT_EQ(st.scaled_outputs[0], row.scaled_y);
    EXPECT_EQ(st.crisp_outputs[0], row.crisp_y);
  }
}

struct GradeCase {
  const char* what;
  std::int16_t point1, slope1, point2, slope2, x, grade;
};

// A slope of 0 means a vertical edge, with the point itself still at 255. With point2 153 and
// slope2 5, x = 160 grades 255 - 7 * 5 = 220. Rising grades are capped at 255 and falling ones
// floored at 0, but a negative slope escapes both limits: -50 and 285 are kept.
TEST(Inference, InputGrade) {
  const GradeCase cases[] = {
      {"at point1 on a sloped edge", 51, 5, 153, 5, 51, 0},
      {"one unit above point1", 51, 5, 153, 5, 52, 5},
      {"rising edge capped", 51, 5, 153, 5, 150, 255},
      {"at point2", 51, 5, 153, 5, 153, 255},
      {"falling edge", 51, 5, 153, 5, 160, 220},
      {"fallen to zero", 51, 5, 153, 5, 210, 0},
      {"below point1", 51, 5, 153, 5, 50, 0},
      {"vertical rising edge at point1", 40, 0, 90, 5, 40, 255},
      {"vertical rising edge below point1", 40, 0, 90, 5, 39, 0},
      {"vertical falling edge just above point2", 40, 0, 90, 0, 91, 0},
      {"vertical falling edge at point2", 40, 0, 90, 0, 90, 255},
      {"steep rise, long plateau", 0, 255, 255, 1, 200, 255},
      {"steep fall", 0, 255, 50, 255, 200, 0},
      {"negative x is below point1 (signed compare)", 0, 5, 100, 5, -5, 0},
      {"point2 below point1: falling side wins", 100, 5, 50, 5, 60, 205},
      {"rising product beyond 16 bits still caps", -32768, 2, 32767, 5, 0, 255},
      {"falling product beyond 16 bits still floors", -32768, 5, -32768, 1, 32767, 0},
      {"negative rising slope", 0, -5, 100, 5, 10, -50},
      {"negative falling slope", 0, 5, 100, -3, 110, 285},
      {"grade beyond 16 bits keeps the low 16 bits", -32768, -2, 32767, 5, 0, 0},
  };
  for (const auto& c : cases) {
    KnowledgeBase kb;
    const std::int16_t fields[] = {c.point1, c.slope1, c.point2, c.slope2};
    for (int k = 0; k < 4; ++k) kb.set_input_mf_scaled(3, 6, k, fields[k]);
    EXPECT_EQ(input_grade(kb, 3, 6, c.x), c.grade) << c.what;
  }
}

// With no rules the weights stay 0, so the division by their sum must be skipped.
TEST(Inference, NoRulesGivesNoOutput) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_rules = 0;
  InferenceState st;
  st.crisp_inputs[0] = 30;
  evaluate_crisp(kb, st);
  EXPECT_EQ(st.scaled_outputs[0], NO_OUTPUT);
  EXPECT_EQ(st.crisp_outputs[0], to_crisp(1000, 0, 100));
}

// Strength is a minimum that starts at 255, so an empty antecedent list leaves it there. The mean
// of positions 128 and 255 is 191.5, which integer division makes 191.
TEST(Inference, RuleWithoutAntecedentsHasFullStrength) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_rules = 1;
  kb.num_rule_ants[0] = 0;
  kb.num_rule_cons[0] = 2;
  kb.set_rule_con(0, 0, consequent_code(0, 2));
  kb.set_rule_con(0, 1, consequent_code(0, 1));
  InferenceState st;
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.rule_strengths[0], 255);
  EXPECT_EQ(st.fuzzy_outputs[0][1], 255);
  EXPECT_EQ(st.fuzzy_outputs[0][2], 255);
  EXPECT_EQ(st.scaled_outputs[0], (255 * 128 + 255 * 255) / 510);
}

// The larger strength must win whatever the rule order: 219, not the later 190 nor the sum 409.
TEST(Inference, RulesOnOneSingletonKeepTheLarger) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_rule_con(1, 0, consequent_code(0, 0));  // both rules now name LOW
  InferenceState st;
  st.scaled_inputs[0] = 89;  // A 219, B 190
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.fuzzy_outputs[0][0], 219);
  EXPECT_EQ(st.fuzzy_outputs[0][1], 0);
}

TEST(Inference, DefuzzifyTruncatesTowardZero) {
  struct Case {
    std::int16_t position_a, position_b, weight_a, weight_b, expected;
  };
  const Case cases[] = {
      {0, 255, 100, 100, 127},  // 127.5
      {-3, 0, 1, 1, -1},        // -1.5 truncates up, not down
      {40, 90, 0, 0, NO_OUTPUT},
  };
  for (const auto& c : cases) {
    KnowledgeBase kb;
    kb.set_output_mf_scaled(2, 0, 0, c.position_a);
    kb.set_output_mf_scaled(2, 7, 0, c.position_b);  // a slot beyond any count
    InferenceState st;
    st.fuzzy_outputs[2][0] = c.weight_a;
    st.fuzzy_outputs[2][7] = c.weight_b;
    EXPECT_EQ(defuzzify(kb, st, 2), c.expected) << c.position_a << ", " << c.position_b;
  }
}

// The same state is evaluated twice. Unless the second run first cleared the fuzzy outputs, the
// 130 left in slot 1 would enter the mean; instead 130 * 200 / 385 gives 67.
TEST(Inference, SingletonSlotsBeyondTheCount) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_output_mf_scaled(0, 5, 0, 200);  // stale position beyond the count of 3
  InferenceState st;
  st.scaled_inputs[0] = 77;
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.scaled_outputs[0], 43) << "a stale slot with weight 0 takes no part";

  kb.set_rule_con(1, 0, consequent_code(0, 5));  // rule 2 now names that slot
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.scaled_outputs[0], (130 * 200) / 385);
}

// On an input in use, slots beyond the count are set to 0 rather than graded or left stale. Rule 1
// therefore has strength 0, and rule 2 alone gives 130 * 128 / 130 = 128.
TEST(Inference, AntecedentOnASlotBeyondTheCountReadsZero) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_input_mf_scaled(0, 4, 0, 0);  // slot 4 would grade 255 everywhere if it were used
  kb.set_input_mf_scaled(0, 4, 2, 255);
  kb.set_rule_ant(0, 0, antecedent_code(0, 4));
  InferenceState st;
  st.fuzzy_inputs[0][4] = 255;  // stale from an earlier knowledge base
  st.scaled_inputs[0] = 77;
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.fuzzy_inputs[0][4], 0);
  EXPECT_EQ(st.rule_strengths[0], 0);
  EXPECT_EQ(st.scaled_outputs[0], 128);
}

TEST(Inference, EvaluationOverwritesOnlyWhatItComputes) {
  const KnowledgeBase kb = two_rule_example_kb();
  InferenceState st;
  st.crisp_inputs[0] = 30;
  st.crisp_inputs[1] = 7;
  st.scaled_inputs[1] = 99;
  st.fuzzy_inputs[1][0] = 42;
  st.rule_strengths[2] = 17;
  st.fuzzy_outputs[3][7] = 9;  // every fuzzy output slot is cleared
  st.scaled_outputs[1] = 5;
  st.crisp_outputs[1] = 6;
  evaluate_crisp(kb, st);
  EXPECT_EQ(st.crisp_inputs[0], 30);
  EXPECT_EQ(st.crisp_inputs[1], 7);
  EXPECT_EQ(st.scaled_inputs[1], 99);
  EXPECT_EQ(st.fuzzy_inputs[1][0], 42);
  EXPECT_EQ(st.rule_strengths[2], 17);
  EXPECT_EQ(st.fuzzy_outputs[3][7], 0);
  EXPECT_EQ(st.scaled_outputs[1], 5);
  EXPECT_EQ(st.crisp_outputs[1], 6);
}

// Unlike a slot beyond the count, a whole input beyond the count is not touched, so the rule takes
// the 77 already in the state.
TEST(Inference, RuleOnAnInputBeyondTheCountReadsItsStaleRow) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_rule_ant(0, 0, antecedent_code(5, 2));
  InferenceState st;
  st.fuzzy_inputs[5][2] = 77;
  st.scaled_inputs[0] = 0;
  evaluate_scaled(kb, st);
  EXPECT_EQ(st.rule_strengths[0], 77);
}

}  // namespace
}  // namespace nevra
