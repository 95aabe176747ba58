// The knowledge bases under examples/ open, use only what they declare,
// and write back byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "files/knb_file.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

// Binary mode keeps line ends as they are, which the byte for byte comparison needs. A file that
// cannot be opened gives an empty string, so the failure appears in the test that reads the text.
std::string example_text(const std::string& name) {
  std::ifstream in(example_path(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every rule names variables and membership functions that are in use.
void expect_rules_use_declared_terms(const KnowledgeBase& kb, const std::string& name) {
  for (int r = 0; r < kb.num_rules; ++r) {
    // A rule may lack one side but not both. The messages count rules from 1, the loop from 0.
    EXPECT_GT(kb.num_rule_ants[r] + kb.num_rule_cons[r], 0) << name << " rule " << r + 1;
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      const int i = term_input(kb.rule_ant(r, j));
      EXPECT_LT(i, kb.num_inputs) << name << " rule " << r + 1;
      EXPECT_LT(term_mf(kb.rule_ant(r, j)), kb.num_input_mfs[i]) << name << " rule " << r + 1;
    }
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      const int o = term_output(kb.rule_con(r, j));
      EXPECT_LT(o, kb.num_outputs) << name << " rule " << r + 1;
      EXPECT_LT(term_mf(kb.rule_con(r, j)), kb.num_output_mfs[o]) << name << " rule " << r + 1;
    }
  }
}

// The input and output counts must match exactly, while the rule count is only a lower bound, so
// an example can gain rules without a change here. Its text has to be laid out just as the writer
// prints it: a different number of decimals or other spacing fails the last comparison.
TEST(Examples, OpenAndWriteBackUnchanged) {
  struct Example {
    const char* name;
    int inputs, outputs, min_rules;
  };
  const Example examples[] = {
      {"room_fan.nvb", 1, 1, 2}, {"water_tank.nvb", 2, 1, 9}, {"greenhouse.nvb", 8, 4, 100}};
  for (const Example& e : examples) {
    const std::string text = example_text(e.name);
    KnowledgeBase kb;
    const ReadResult result = read_fuzzy_system_text(text, kb, nullptr);
    ASSERT_TRUE(result.ok) << e.name << ": " << result.reason;
    EXPECT_EQ(kb.num_inputs, e.inputs) << e.name;
    EXPECT_EQ(kb.num_outputs, e.outputs) << e.name;
    EXPECT_GE(kb.num_rules, e.min_rules) << e.name;
    expect_rules_use_declared_terms(kb, e.name);
    EXPECT_EQ(fuzzy_system_file_text(kb), text) << e.name;
  }
}

// The same system is kept in both formats. Both must read to equal knowledge bases, so a change to
// one room_fan example has to be made in the other as well.
TEST(Examples, TheKnbRoomFanIsTheRoomFan) {
  KnowledgeBase from_knb, from_nvb;
  ASSERT_TRUE(read_fuzzy_system_text(example_text("room_fan.knb"), from_knb, nullptr).ok);
  ASSERT_TRUE(read_fuzzy_system_text(example_text("room_fan.nvb"), from_nvb, nullptr).ok);
  EXPECT_EQ(from_knb, from_nvb);
  EXPECT_EQ(knb_file_text(from_knb), example_text("room_fan.knb"));
}

}  // namespace
}  // namespace nevra
