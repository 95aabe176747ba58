// The small knowledge base used throughout the engine's two-rule example:
// input x (0..100) with A = 0,0,30,60 and B = 20,40,60,80; output y (0..100)
// with singletons LOW 0, MID 50, HIGH 100; IF x IS A THEN y IS LOW and
// IF x IS B THEN y IS MID. Scaled fields are computed by the rescale pass.
#pragma once

#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"

namespace nevra {

inline KnowledgeBase two_rule_example_kb() {
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.set_input_name(0, "x");
  kb.set_input_units(0, "mm");
  kb.set_input_max(0, 100);
  kb.num_input_mfs[0] = 2;
  kb.max_input_mfs = 2;
  const char* in_names[] = {"A", "B"};
  const std::int16_t in_points[2][4] = {{0, 0, 30, 60}, {20, 40, 60, 80}};
  for (int m = 0; m < 2; ++m) {
    kb.set_input_mf_name(0, m, in_names[m]);
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, in_points[m][k]);
  }
  kb.num_outputs = 1;
  kb.set_output_name(0, "y");
  kb.set_output_units(0, "V");
  kb.set_output_max(0, 100);
  kb.num_output_mfs[0] = 3;
  kb.max_output_mfs = 3;
  const char* out_names[] = {"LOW", "MID", "HIGH"};
  const std::int16_t out_points[] = {0, 50, 100};
  for (int m = 0; m < 3; ++m) {
    kb.set_output_mf_name(0, m, out_names[m]);
    kb.set_output_mf_point(0, m, 0, out_points[m]);
  }
  kb.num_rules = 2;
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = 1;
    kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r));
    kb.set_rule_con(r, 0, consequent_code(0, r));
  }
  rescale_knowledge_base(kb);
  return kb;
}

}  // namespace nevra
