#include "inference/inference.h"

#include <algorithm>

namespace nevra {
namespace {

// Counts come from files too; a count beyond its array would read past it,
// so loops stop at the capacity. Counts within the limits are used as they are.
int in_use(int count, int capacity) { return std::min(count, capacity); }

}  // namespace

void evaluate_crisp(const KnowledgeBase& kb, InferenceState& st) {
  for (int i = 0; i < in_use(kb.num_inputs, kMaxInputs); ++i)
    st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i));
  evaluate_scaled(kb, st);
}

void evaluate_scaled(const KnowledgeBase& kb, InferenceState& st) {
  for (int i = 0; i < in_use(kb.num_inputs, kMaxInputs); ++i)
    fuzzify_input(kb, st, i, st.scaled_inputs[i]);
  for (auto& row : st.fuzzy_outputs) std::fill(std::begin(row), std::end(row), std::int16_t{0});
  for (int r = 0; r < in_use(kb.num_rules, kMaxRules); ++r) evaluate_rule(kb, st, r);
  for (int o = 0; o < in_use(kb.num_outputs, kMaxOutputs); ++o) {
    st.scaled_outputs[o] = defuzzify(kb, st, o);
    st.crisp_outputs[o] = to_crisp(st.scaled_outputs[o], kb.output_min(o), kb.output_max(o));
  }
}

void fuzzify_input(const KnowledgeBase& kb, InferenceState& st, int i, ScaledValue x) {
  const int count = std::max(0, in_use(kb.num_input_mfs[i], kMaxInputMfs));
  for (int j = 0; j < count; ++j) st.fuzzy_inputs[i][j] = input_grade(kb, i, j, x);
  for (int j = count; j < kMaxInputMfs; ++j) st.fuzzy_inputs[i][j] = 0;
}

std::int16_t input_grade(const KnowledgeBase& kb, int i, int j, ScaledValue x) {
  // Signed 32-bit arithmetic: the differences and products of 16-bit values
  // fit whole, so the clamps see the true value. The grade keeps the low 16
  // bits, as the target's 16-bit store does.
  const std::int32_t point1 = kb.input_mf_scaled(i, j, 0), slope1 = kb.input_mf_scaled(i, j, 1);
  const std::int32_t point2 = kb.input_mf_scaled(i, j, 2), slope2 = kb.input_mf_scaled(i, j, 3);
  std::int32_t grade;
  if (x > point2) {
    grade = slope2 == 0 ? 0 : std::max<std::int32_t>(0, 255 - (x - point2) * slope2);
  } else if (x < point1) {
    grade = 0;
  } else if (slope1 == 0) {
    grade = 255;
  } else {
    grade = std::min<std::int32_t>(255, (x - point1) * slope1);
  }
  return static_cast<std::int16_t>(grade);
}

void evaluate_rule(const KnowledgeBase& kb, InferenceState& st, int r) {
  std::int16_t strength = 255;
  for (int j = 0; j < in_use(kb.num_rule_ants[r], kMaxRuleTerms); ++j) {
    const int code = kb.rule_ant(r, j);
    const std::int16_t g = st.fuzzy_inputs[term_input(code)][term_mf(code)];
    if (g <= strength) strength = g;
  }
  st.rule_strengths[r] = strength;
  for (int j = 0; j < in_use(kb.num_rule_cons[r], kMaxRuleTerms); ++j) {
    const int code = kb.rule_con(r, j);
    std::int16_t& slot = st.fuzzy_outputs[term_output(code)][term_mf(code)];
    slot = std::max(slot, strength);
  }
}

std::int16_t defuzzify(const KnowledgeBase& kb, const InferenceState& st, int o) {
  std::int32_t weight_sum = 0, weighted_sum = 0;
  for (int m = 0; m < kMaxOutputMfs; ++m) {
    const std::int32_t w = st.fuzzy_outputs[o][m];
    weight_sum += w;
    weighted_sum += w * kb.output_mf_scaled(o, m, 0);
  }
  if (weight_sum <= 0) return NO_OUTPUT;
  return static_cast<std::int16_t>(weighted_sum / weight_sum);
}

}  // namespace nevra
