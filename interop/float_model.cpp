/*
 * Evaluates the rules in floating point on a copy of the knowledge base in design units, made once
 * by the constructor. Each evaluation grades the inputs against their terms, takes the minimum
 * over a rule's antecedents and the maximum over rules sharing an output term, then averages the
 * term positions by strength.
 */
#include "interop/float_model.h"

#include <algorithm>
#include <cmath>

namespace nevra {
namespace {

int in_use(int count, int capacity) { return std::clamp(count, 0, capacity); }

}  // namespace

// The falling side is tested first and the final clamp makes the plateau. With points 0, 10, 20,
// 30, x = 25 gives 0.5, while x = 15 gives 1.5 and is cut to 1. Equal neighbouring points form a
// vertical edge and are handled apart to avoid dividing by zero.
double trapezoid_grade(double x, const std::array<double, kInputMfPoints>& p) {
  double grade;
  if (x > p[2]) {
    grade = p[3] == p[2] ? 0.0 : (p[3] - x) / (p[3] - p[2]);
  } else if (x < p[0]) {
    grade = 0.0;
  } else if (p[1] == p[0]) {
    grade = 1.0;
  } else {
    grade = (x - p[0]) / (p[1] - p[0]);
  }
  return std::clamp(grade, 0.0, 1.0);
}

FloatModel::FloatModel(const KnowledgeBase& kb) {
  const double scale = kb.SCALE > 0 ? kb.SCALE : 1;
  for (int i = 0; i < in_use(kb.num_inputs, kMaxInputs); ++i) {
    Input& in = inputs_.emplace_back();
    in.min = kb.input_min(i) / scale;
    in.max = kb.input_max(i) / scale;
    for (int m = 0; m < in_use(kb.num_input_mfs[i], kMaxInputMfs); ++m) {
      auto& points = in.terms.emplace_back();
      for (int k = 0; k < kInputMfPoints; ++k) points[k] = kb.input_mf_point(i, m, k) / scale;
    }
  }
  for (int o = 0; o < in_use(kb.num_outputs, kMaxOutputs); ++o) {
    Output& out = outputs_.emplace_back();
    for (int m = 0; m < in_use(kb.num_output_mfs[o], kMaxOutputMfs); ++m)
      out.positions.push_back(kb.output_mf_point(o, m, 0) / scale);
  }
  for (int r = 0; r < in_use(kb.num_rules, kMaxRules); ++r) {
    Rule& rule = rules_.emplace_back();
    for (int j = 0; j < in_use(kb.num_rule_ants[r], kMaxRuleTerms); ++j) {
      const int i = term_input(kb.rule_ant(r, j)), m = term_mf(kb.rule_ant(r, j));
      const bool known = i < num_inputs() && m < static_cast<int>(inputs_[i].terms.size());
      // An unknown term stays in the rule as -1, which grades 0 and keeps the rule from firing;
      // dropping it would make the rule fire more easily.
      rule.antecedents.push_back({i, known ? m : -1});
    }
    for (int j = 0; j < in_use(kb.num_rule_cons[r], kMaxRuleTerms); ++j) {
      const int o = term_output(kb.rule_con(r, j)), m = term_mf(kb.rule_con(r, j));
      // An unknown consequent is left out, and the rule's other consequents still apply.
      if (o < num_outputs() && m < static_cast<int>(outputs_[o].positions.size()))
        rule.consequents.push_back({o, m});
    }
  }
}

FloatOutputs FloatModel::evaluate(std::span<const double> values) const {
  // Fixed-size scratch on the stack: the report calls this millions of times.
  double grades[kMaxInputs][kMaxInputMfs] = {};
  for (std::size_t i = 0; i < inputs_.size(); ++i) {
    const Input& in = inputs_[i];
    const double given = i < values.size() ? values[i] : 0.0;
    // min/max rather than std::clamp: a range with min > max must not be UB.
    const double x = std::min(std::max(given, in.min), in.max);
    // NaN passes through the min/max above, so it is caught here and belongs to no term.
    for (std::size_t m = 0; m < in.terms.size(); ++m)
      grades[i][m] = std::isnan(x) ? 0.0 : trapezoid_grade(x, in.terms[m]);
  }
  double strengths[kMaxOutputs][kMaxOutputMfs] = {};
  for (const Rule& rule : rules_) {
    // Starting at 1 means a rule without antecedents fires at full strength.
    double strength = 1.0;
    for (const TermRef& a : rule.antecedents) {
      strength = std::min(strength, a.term < 0 ? 0.0 : grades[a.variable][a.term]);
      if (strength == 0) break;
    }
    // Strengths start at 0, so a rule that does not fire changes none.
    if (strength == 0) continue;
    for (const TermRef& c : rule.consequents)
      strengths[c.variable][c.term] = std::max(strengths[c.variable][c.term], strength);
  }
  FloatOutputs result;
  for (std::size_t o = 0; o < outputs_.size(); ++o) {
    double weight_sum = 0, weighted_sum = 0;
    for (std::size_t m = 0; m < outputs_[o].positions.size(); ++m) {
      weight_sum += strengths[o][m];
      weighted_sum += strengths[o][m] * outputs_[o].positions[m];
    }
    // Strengths 0.5 and 0.25 at positions 10 and 40 give 15 / 0.75 = 20. When no rule reached the
    // output, it stays without a value.
    if (weight_sum > 0) result[o] = weighted_sum / weight_sum;
  }
  return result;
}

}  // namespace nevra
