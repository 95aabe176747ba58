// Small knowledge bases for the fidelity tests, built from tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"

namespace nevra::testing {

struct TermSpec {
  const char* name;
  std::int16_t points[4];
};

struct InputSpec {
  const char* name;
  std::int16_t min, max;
  std::vector<TermSpec> terms;
};

struct OutputSpec {
  const char* name;
  std::int16_t min, max;
  std::vector<std::int16_t> singletons;
};

// A rule: antecedents as {input, term}, consequents as {output, singleton}.
struct RuleSpec {
  std::vector<std::pair<int, int>> ants, cons;
};

inline KnowledgeBase build_kb(std::int16_t scale, const std::vector<InputSpec>& inputs,
                              const std::vector<OutputSpec>& outputs,
                              const std::vector<RuleSpec>& rules) {
  KnowledgeBase kb;
  kb.SCALE = scale;
  kb.num_inputs = static_cast<std::int16_t>(inputs.size());
  for (int i = 0; i < kb.num_inputs; ++i) {
    const InputSpec& in = inputs[i];
    kb.set_input_name(i, in.name);
    kb.set_input_min(i, in.min);
    kb.set_input_max(i, in.max);
    kb.num_input_mfs[i] = static_cast<std::int16_t>(in.terms.size());
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      kb.set_input_mf_name(i, m, in.terms[m].name);
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, in.terms[m].points[k]);
    }
  }
  kb.num_outputs = static_cast<std::int16_t>(outputs.size());
  for (int o = 0; o < kb.num_outputs; ++o) {
    const OutputSpec& out = outputs[o];
    kb.set_output_name(o, out.name);
    kb.set_output_min(o, out.min);
    kb.set_output_max(o, out.max);
    kb.num_output_mfs[o] = static_cast<std::int16_t>(out.singletons.size());
    for (int m = 0; m < kb.num_output_mfs[o]; ++m) {
      kb.set_output_mf_name(o, m, ("S" + std::to_string(m)).c_str());
      kb.set_output_mf_point(o, m, 0, out.singletons[m]);
    }
  }
  kb.num_rules = static_cast<std::int16_t>(rules.size());
  for (int r = 0; r < kb.num_rules; ++r) {
    kb.num_rule_ants[r] = static_cast<std::int16_t>(rules[r].ants.size());
    for (int j = 0; j < kb.num_rule_ants[r]; ++j)
      kb.set_rule_ant(r, j, antecedent_code(rules[r].ants[j].first, rules[r].ants[j].second));
    kb.num_rule_cons[r] = static_cast<std::int16_t>(rules[r].cons.size());
    for (int j = 0; j < kb.num_rule_cons[r]; ++j)
      kb.set_rule_con(r, j, consequent_code(rules[r].cons[j].first, rules[r].cons[j].second));
  }
  rescale_knowledge_base(kb);
  return kb;
}

// x in 0..100 with LO = 0,0,20,60 and HI = 20,60,100,100; y in 0..100 with
// singletons 0 and 100; LO -> 0, HI -> 100. The model gives 2.5 (x - 20)
// between 20 and 60. The target's edges span 102 scaled units, so it
// stores slope 3 where the design has 2.5.
inline KnowledgeBase ramp_kb() {
  return build_kb(1, {{"x", 0, 100, {{"LO", {0, 0, 20, 60}}, {"HI", {20, 60, 100, 100}}}}},
                  {{"y", 0, 100, {0, 100}}}, {{{{0, 0}}, {{0, 0}}}, {{{0, 1}}, {{0, 1}}}});
}

// A design the 8-bit engine computes exactly: x in 0..255, a falling and a
// rising edge each over the whole range, singletons 0 and 255: y = x.
inline KnowledgeBase identity_kb() {
  return build_kb(1, {{"x", 0, 255, {{"DOWN", {0, 0, 0, 255}}, {"UP", {0, 255, 255, 255}}}}},
                  {{"y", 0, 255, {0, 255}}}, {{{{0, 0}}, {{0, 0}}}, {{{0, 1}}, {{0, 1}}}});
}

// x in 0..255 at SCALE 10 (stored 0..2550); HIGH rises from 100 to 139.8:
// 39.8 scaled units, so the target stores slope 6 where the design has
// 6.4, and its edge ends at 142.5. ANY holds everywhere, so the output is
// 255 * high / (1 + high).
inline KnowledgeBase slope_six_kb() {
  return build_kb(
      10, {{"x", 0, 2550, {{"ANY", {0, 0, 2550, 2550}}, {"HIGH", {1000, 1398, 2550, 2550}}}}},
      {{"y", 0, 2550, {0, 2550}}}, {{{{0, 0}}, {{0, 0}}}, {{{0, 1}}, {{0, 1}}}});
}

// Three inputs, so the plan sweeps pairs and a Latin hypercube.
inline KnowledgeBase three_input_kb() {
  return build_kb(1,
                  {{"a", 0, 100, {{"LO", {0, 0, 30, 70}}, {"HI", {30, 70, 100, 100}}}},
                   {"b", -50, 50, {{"NEG", {-50, -50, -20, 10}}, {"POS", {-20, 10, 50, 50}}}},
                   {"c", 0, 1000, {{"SMALL", {0, 0, 100, 333}}, {"BIG", {200, 900, 1000, 1000}}}}},
                  {{"u", 0, 100, {0, 40, 100}}, {"v", 0, 10, {0, 10}}},
                  {{{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
                   {{{0, 1}, {1, 1}}, {{0, 2}, {1, 1}}},
                   {{{2, 1}}, {{0, 1}}},
                   {{{0, 0}, {2, 0}}, {{1, 1}}}});
}

}  // namespace nevra::testing
