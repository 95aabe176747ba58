#include "interop/float_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

std::optional<double> first_output(const FloatModel& model, std::vector<double> inputs) {
  return model.evaluate(inputs)[0];
}

TEST(TrapezoidGrade, EdgesPlateauAndVerticalEdges) {
  struct Case {
    std::array<double, 4> points;
    double x, grade;
  };
  const Case cases[] = {
      {{0, 10, 20, 40}, -1, 0}, {{0, 10, 20, 40}, 5, 0.5},    {{0, 10, 20, 40}, 10, 1},
      {{0, 10, 20, 40}, 15, 1}, {{0, 10, 20, 40}, 30, 0.5},   {{0, 10, 20, 40}, 40, 0},
      {{0, 10, 20, 40}, 41, 0}, {{5, 5, 20, 40}, 5, 1},       {{5, 5, 20, 40}, 4.999, 0},
      {{0, 10, 20, 20}, 20, 1}, {{0, 10, 20, 20}, 20.001, 0}, {{0, 10, 10, 20}, 10, 1},  // triangle
      {{10, 0, 20, 30}, 12, 0},  // P2 before P1: the rising edge clamps to 0
      {{0, 10, 30, 20}, 31, 1},  // P4 before P3: the falling edge clamps to 1
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(trapezoid_grade(c.x, c.points), c.grade)
        << c.points[0] << "," << c.points[1] << "," << c.points[2] << "," << c.points[3] << " at "
        << c.x;
}

TEST(FloatModel, TwoRuleExampleByHand) {
  const FloatModel model(two_rule_example_kb());
  EXPECT_EQ(model.num_inputs(), 1);
  EXPECT_EQ(model.num_outputs(), 1);
  // A = 0,0,30,60 -> LOW 0; B = 20,40,60,80 -> MID 50.
  EXPECT_DOUBLE_EQ(*first_output(model, {10}), 0.0);                     // A 1, B 0
  EXPECT_DOUBLE_EQ(*first_output(model, {30}), 25.0 / 1.5);              // A 1, B 0.5
  EXPECT_DOUBLE_EQ(*first_output(model, {45}), 50.0 / 1.5);              // A 0.5, B 1
  EXPECT_DOUBLE_EQ(*first_output(model, {70}), 50.0);                    // A 0, B 0.5
  EXPECT_DOUBLE_EQ(*first_output(model, {0}), 0.0);                      // vertical edge of A
  EXPECT_FALSE(first_output(model, {90}).has_value());                   // nothing fires
  EXPECT_FALSE(model.evaluate(std::vector<double>{45})[1].has_value());  // no such output
}

TEST(FloatModel, ClampsInputsIntoTheirRange) {
  const FloatModel model(two_rule_example_kb());
  EXPECT_DOUBLE_EQ(*first_output(model, {-50}), 0.0);  // as at 0: A 1
  // As at 100: nothing fires. Without the clamp 200 would fire nothing as
  // well, so also check a range whose edge term reaches the limit.
  EXPECT_FALSE(first_output(model, {200}).has_value());
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_input_mf_point(0, 1, 2, 100);
  kb.set_input_mf_point(0, 1, 3, 100);  // B = 20,40,100,100: 1 at the top
  EXPECT_DOUBLE_EQ(*first_output(FloatModel(kb), {500}), 50.0);
  EXPECT_FALSE(first_output(FloatModel(kb), {std::nan("")}).has_value());
}

TEST(FloatModel, DividesByScale) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.SCALE = 10;
  kb.set_input_max(0, 1000);
  kb.set_output_max(0, 1000);
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < 4; ++k)
      kb.set_input_mf_point(0, m, k, static_cast<std::int16_t>(kb.input_mf_point(0, m, k) * 10));
  for (int m = 0; m < 3; ++m)
    kb.set_output_mf_point(0, m, 0, static_cast<std::int16_t>(kb.output_mf_point(0, m, 0) * 10));
  const FloatModel model(kb);
  EXPECT_DOUBLE_EQ(*first_output(model, {30}), 25.0 / 1.5);
  EXPECT_DOUBLE_EQ(*first_output(model, {45}), 50.0 / 1.5);
  EXPECT_FALSE(first_output(model, {150}).has_value());  // clamped to the top, 100
}

// a, b in 0..100 with lo = 0,0,0,100 and hi = 0,100,100,100; output z with
// t at 0 and s at 100. Rules: a lo -> s, b lo -> s, a hi -> t.
KnowledgeBase shared_singleton_kb() {
  KnowledgeBase kb;
  kb.num_inputs = 2;
  for (int i = 0; i < 2; ++i) {
    kb.set_input_max(i, 100);
    kb.num_input_mfs[i] = 2;
    const std::int16_t points[2][4] = {{0, 0, 0, 100}, {0, 100, 100, 100}};
    for (int m = 0; m < 2; ++m)
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, points[m][k]);
  }
  kb.num_outputs = 1;
  kb.set_output_max(0, 100);
  kb.num_output_mfs[0] = 2;
  kb.set_output_mf_point(0, 0, 0, 0);
  kb.set_output_mf_point(0, 1, 0, 100);
  const std::int16_t rules[3][2] = {{antecedent_code(0, 0), consequent_code(0, 1)},
                                    {antecedent_code(1, 0), consequent_code(0, 1)},
                                    {antecedent_code(0, 1), consequent_code(0, 0)}};
  kb.num_rules = 3;
  for (int r = 0; r < 3; ++r) {
    kb.num_rule_ants[r] = 1;
    kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, rules[r][0]);
    kb.set_rule_con(r, 0, rules[r][1]);
  }
  return kb;
}

TEST(FloatModel, RulesNamingOneSingletonTakeTheMaximum) {
  const FloatModel model(shared_singleton_kb());
  // s = max(0.5, 0.5), t = 0.5: 50. Adding per rule would give 66.667.
  EXPECT_DOUBLE_EQ(*first_output(model, {50, 50}), 50.0);
  // s = max(0.75, 0.25), t = 0.25: 75.
  EXPECT_DOUBLE_EQ(*first_output(model, {25, 75}), 75.0);
}

TEST(FloatModel, RuleStrengthIsTheMinimumOfItsAntecedents) {
  KnowledgeBase kb = shared_singleton_kb();
  kb.num_rules = 2;
  kb.num_rule_ants[0] = 2;
  kb.set_rule_ant(0, 1, antecedent_code(1, 1));  // a lo and b hi -> s
  kb.num_rule_ants[1] = 0;                       // no antecedents: always 1 ...
  kb.set_rule_con(1, 0, consequent_code(0, 0));  // ... -> t
  // a lo 0.2, b hi 0.4: s 0.2, t 1: 20 / 1.2.
  EXPECT_DOUBLE_EQ(*first_output(FloatModel(kb), {80, 40}), 20.0 / 1.2);
}

TEST(FloatModel, KeepsItsOwnCopy) {
  KnowledgeBase kb = two_rule_example_kb();
  const FloatModel model(kb);
  kb.clear();
  EXPECT_DOUBLE_EQ(*first_output(model, {30}), 25.0 / 1.5);
}

TEST(FloatModel, IgnoresTermsNotInUse) {
  KnowledgeBase kb = two_rule_example_kb();
  kb.set_rule_ant(1, 0, antecedent_code(0, 5));  // no term 5: the rule never fires
  kb.set_rule_con(0, 0, consequent_code(2, 0));  // no output 2: the rule concludes nothing
  EXPECT_FALSE(first_output(FloatModel(kb), {30}).has_value());
}

}  // namespace
}  // namespace nevra
