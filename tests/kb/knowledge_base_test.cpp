/*
 * Pins down the state of a new knowledge base, what clearing it resets and what it keeps, the
 * length limit on its texts, and the bit layout of the term codes that rules store.
 */
#include "kb/knowledge_base.h"

#include <gtest/gtest.h>

#include <string>

namespace nevra {
namespace {

TEST(KnowledgeBase, StartsCleared) {
  KnowledgeBase kb;
  EXPECT_EQ(kb.num_inputs, 0);
  EXPECT_EQ(kb.num_outputs, 0);
  EXPECT_EQ(kb.num_rules, 0);
  EXPECT_EQ(kb.SCALE, 1);
  EXPECT_EQ(kb.modified, 0);
  for (int i = 0; i < kMaxInputs; ++i) {
    EXPECT_STREQ(kb.input_name(i), "~");
    EXPECT_STREQ(kb.input_units(i), "~");
    EXPECT_EQ(kb.input_min(i), 0);
    EXPECT_EQ(kb.input_max(i), 0);
    for (int m = 0; m < kMaxInputMfs; ++m) {
      EXPECT_STREQ(kb.input_mf_name(i, m), "~");
      for (int k = 0; k < kInputMfPoints; ++k) {
        EXPECT_EQ(kb.input_mf_point(i, m, k), 0);
        EXPECT_EQ(kb.input_mf_scaled(i, m, k), 0);
      }
    }
  }
  for (int o = 0; o < kMaxOutputs; ++o) {
    EXPECT_STREQ(kb.output_name(o), "~");
    for (int m = 0; m < kMaxOutputMfs; ++m) EXPECT_STREQ(kb.output_mf_name(o, m), "~");
  }
}

// Sets values in several kinds of record, some at high indexes, then clears. A fresh object given
// the same flag and maximum count is the expected state, so a single comparison covers the rest.
TEST(KnowledgeBase, ClearResetsRecordsButNotFlagOrMaxCounts) {
  KnowledgeBase kb;
  kb.num_inputs = 2;
  kb.num_input_mfs[1] = 3;
  kb.max_input_mfs = 3;
  kb.SCALE = 10;
  kb.modified = 1;
  kb.set_input_name(1, "Level");
  kb.set_output_mf_point(3, 7, 0, 99);
  kb.num_rules = 5;
  kb.num_rule_ants[4] = 2;
  kb.set_rule_con(199, 7, 0xBA);
  kb.clear();
  EXPECT_EQ(kb.modified, 1);
  EXPECT_EQ(kb.max_input_mfs, 3);
  KnowledgeBase fresh;
  fresh.modified = 1;
  fresh.max_input_mfs = 3;
  EXPECT_TRUE(kb == fresh);
}

// Longer text is cut without an error: 60 characters go in and the first 39 come back.
TEST(KnowledgeBase, TextSettersKeepAtMost39Characters) {
  KnowledgeBase kb;
  const std::string long_name(60, 'x');
  kb.set_input_name(0, long_name);
  EXPECT_EQ(std::string(kb.input_name(0)), std::string(39, 'x'));
  kb.set_output_units(3, "rpm");
  EXPECT_STREQ(kb.output_units(3), "rpm");
}

// The input or output index sits in the low three bits, the term in the next three, and the top
// bit marks a consequent. So 3 * 8 + 5 = 0x1D, and 128 + 7 * 8 + 2 = 0xBA; term_mf must drop the
// top bit to get 7 back.
TEST(TermCode, BuildsAndSplitsCodes) {
  EXPECT_EQ(antecedent_code(5, 3), 0x1D);
  EXPECT_EQ(consequent_code(2, 7), 0xBA);
  EXPECT_EQ(term_input(0x1D), 5);
  EXPECT_EQ(term_mf(0x1D), 3);
  EXPECT_EQ(term_output(0xBA), 2);
  EXPECT_EQ(term_mf(0xBA), 7);
}

}  // namespace
}  // namespace nevra
