// Small knowledge bases and plant texts that the simulation tests share.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"
#include "simulation/plant_file.h"

namespace nevra::testing {

struct TestInput {
  const char* name;
  std::int16_t min, max;  // stored units
  std::vector<std::array<std::int16_t, 4>> terms;
};

struct TestOutput {
  const char* name;
  std::int16_t min, max;
  std::vector<std::int16_t> singletons;
};

// A rule: antecedents and consequents as (variable, term) pairs.
struct TestRule {
  std::vector<std::pair<int, int>> ants, cons;
};

inline KnowledgeBase make_kb(int scale, const std::vector<TestInput>& inputs,
                             const std::vector<TestOutput>& outputs,
                             const std::vector<TestRule>& rules) {
  KnowledgeBase kb;
  kb.SCALE = static_cast<std::int16_t>(scale);
  kb.num_inputs = static_cast<std::int16_t>(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    kb.set_input_name(i, inputs[i].name);
    kb.set_input_min(i, inputs[i].min);
    kb.set_input_max(i, inputs[i].max);
    kb.num_input_mfs[i] = static_cast<std::int16_t>(inputs[i].terms.size());
    for (std::size_t m = 0; m < inputs[i].terms.size(); ++m) {
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, inputs[i].terms[m][k]);
    }
  }
  kb.num_outputs = static_cast<std::int16_t>(outputs.size());
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    kb.set_output_name(o, outputs[o].name);
    kb.set_output_min(o, outputs[o].min);
    kb.set_output_max(o, outputs[o].max);
    kb.num_output_mfs[o] = static_cast<std::int16_t>(outputs[o].singletons.size());
    for (std::size_t m = 0; m < outputs[o].singletons.size(); ++m)
      kb.set_output_mf_point(o, m, 0, outputs[o].singletons[m]);
  }
  kb.num_rules = static_cast<std::int16_t>(rules.size());
  for (std::size_t r = 0; r < rules.size(); ++r) {
    kb.num_rule_ants[r] = static_cast<std::int16_t>(rules[r].ants.size());
    kb.num_rule_cons[r] = static_cast<std::int16_t>(rules[r].cons.size());
    for (std::size_t j = 0; j < rules[r].ants.size(); ++j)
      kb.set_rule_ant(r, j, antecedent_code(rules[r].ants[j].first, rules[r].ants[j].second));
    for (std::size_t j = 0; j < rules[r].cons.size(); ++j)
      kb.set_rule_con(r, j, consequent_code(rules[r].cons[j].first, rules[r].cons[j].second));
  }
  rescale_knowledge_base(kb);
  return kb;
}

// Input x (-10..10 at SCALE 1) with down (-10 -10 -10 10) and up (-10 10
// 10 10); output u (-10..10) with singletons -10 and 10; down gives -10,
// up gives 10. The float model's output is then u = x.
inline KnowledgeBase identity_kb() {
  return make_kb(1, {{"x", -10, 10, {{-10, -10, -10, 10}, {-10, 10, 10, 10}}}},
                 {{"u", -10, 10, {-10, 10}}}, {{{{0, 0}}, {{0, 0}}}, {{{0, 1}}, {{0, 1}}}});
}

// identity_kb as a design of another tool: the same terms and rules, and
// a weighted average of constant outputs.
inline const char* const kIdentityFis = R"([System]
Name='identity'
Type='sugeno'
Version=2.0
NumInputs=1
NumOutputs=1
NumRules=2
AndMethod='min'
OrMethod='max'
ImpMethod='prod'
AggMethod='sum'
DefuzzMethod='wtaver'

[Input1]
Name='x'
Range=[-10 10]
NumMFs=2
MF1='down':'trapmf',[-10 -10 -10 10]
MF2='up':'trapmf',[-10 10 10 10]

[Output1]
Name='u'
Range=[-10 10]
NumMFs=2
MF1='neg':'constant',[-10]
MF2='pos':'constant',[10]

[Rules]
1, 1 (1) : 1
2, 2 (1) : 1
)";

inline PlantFile plant_from(const std::string& text) {
  const PlantResult result = parse_plant(text);
  EXPECT_TRUE(result.plant) << result.reason << "\nin: " << text;
  return result.plant.value_or(PlantFile{});
}

}  // namespace nevra::testing
