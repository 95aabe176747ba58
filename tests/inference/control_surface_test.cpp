#include "inference/control_surface.h"

#include <gtest/gtest.h>

#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

TEST(ControlSurface, TwoRuleExample) {
  const KnowledgeBase kb = two_rule_example_kb();
  InferenceState st;
  st.crisp_inputs[0] = 30;
  const SurfaceSamples samples = compute_surface(kb, st, 0, 0);
  EXPECT_EQ(samples[0], 0);
  EXPECT_EQ(samples[77], 43);
  EXPECT_EQ(samples[153], 115);
  for (int s = 1; s <= 203; ++s) EXPECT_GE(samples[s], samples[s - 1]) << "sample " << s;
  for (int s = 162; s <= 203; ++s) EXPECT_EQ(samples[s], 128) << "sample " << s;
  for (int s = 204; s <= 254; ++s) EXPECT_EQ(samples[s], NO_OUTPUT) << "sample " << s;

  // The state is the last sample's; the axis input's crisp value is untouched.
  EXPECT_EQ(st.crisp_inputs[0], 30);
  EXPECT_EQ(st.scaled_inputs[0], 254);
  EXPECT_EQ(st.scaled_outputs[0], NO_OUTPUT);
}

TEST(ControlSurface, OtherInputsComeFromTheirCrispValues) {
  // Output y follows input 1 through a second rule set; input 0 is swept.
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_inputs = 2;
  kb.set_input_max(1, 100);
  kb.num_input_mfs[1] = 2;
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(1, m, k, kb.input_mf_point(0, m, k));
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = 2;
    kb.set_rule_ant(r, 1, antecedent_code(1, r));
  }
  rescale_knowledge_base(kb);
  InferenceState st;
  st.crisp_inputs[1] = 30;  // A 255, B 130
  st.scaled_inputs[1] = 0;  // stale; the sweep converts the crisp value again
  const SurfaceSamples samples = compute_surface(kb, st, 0, 0);
  EXPECT_EQ(st.scaled_inputs[1], 77);
  EXPECT_EQ(samples[77], 43);
  EXPECT_EQ(samples[0], 0);  // A 255 with B 0: only LOW fires
}

}  // namespace
}  // namespace nevra
