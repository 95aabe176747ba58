/*
 * Checks the QX assembler template both as text and as decoded data. Tests render a knowledge base
 * to a string, then search it for exact fragments or pull out the bytes of one memory block by the
 * comment on its ORG line; two look at the computed masks directly. The masks hold each term as a
 * toggled bit, with consequent bits laid out along diagonals.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

#include "codegen/asm_generators.h"
#include "codegen/codegen_fixtures.h"
#include "codegen/qx_masks.h"

namespace nevra {
namespace {

using testing::capture;
using testing::temperature_fan_kb;

std::string qx_text(const KnowledgeBase& kb) {
  return capture([&](std::FILE* out) { return write_qx_template(out, kb); });
}

// A knowledge base of `rules` one-term rules over the example's variables.
KnowledgeBase with_rules(int rules) {
  KnowledgeBase kb = temperature_fan_kb();
  kb.num_rules = static_cast<std::int16_t>(rules);
  for (int r = 0; r < rules; ++r) {
    kb.num_rule_ants[r] = kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r % 2));
    kb.set_rule_con(r, 0, consequent_code(0, r % 2));
  }
  return kb;
}

// The "\tdc.b" rows that follow the ORG line holding `comment`, as values.
std::vector<int> block_values(const std::string& text, const std::string& comment) {
  std::vector<int> values;
  const std::size_t org = text.find(comment);
  // A missing comment and a block without rows both give an empty vector, so a size of 0 does not
  // show which it was.
  if (org == std::string::npos) return values;
  std::istringstream lines(text.substr(text.find('\n', org) + 1));
  std::string line;
  while (std::getline(lines, line) && line.rfind("\tdc.b", 0) == 0) {
    // Two hex digits are read after each $, so a row with $01 and $80 gives 1 and 128, while a
    // 16-bit $fffe still counts as one entry, 0xff.
    for (std::size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1))
      values.push_back(std::stoi(line.substr(at + 1, 2), nullptr, 16));
  }
  return values;
}

TEST(QxTemplate, WritesTheExpectedFile) {
  EXPECT_EQ(qx_text(temperature_fan_kb()), testing::expected_file("Template.asm"));
}

TEST(QxTemplate, ConsequentMaskExamples) {
  KnowledgeBase kb;
  kb.num_rules = 41;
  kb.num_rule_cons[0] = 2;
  kb.set_rule_con(0, 0, consequent_code(1, 2));  // k 10, t 9
  kb.set_rule_con(0, 1, consequent_code(0, 0));  // k 0, t 63
  kb.num_rule_cons[40] = 1;
  kb.set_rule_con(40, 0, consequent_code(0, 3));  // k 3, t 26
  const QxMasks masks = qx_masks(kb);
  // With t 9 the bit is in row 10, byte 1, bit 1; t 63 moves k 0 to row 0 + 32, byte 3, bit 7;
  // rule 40 has t = (3 - 40 - 1) mod 64 = 26, so row 3, byte 3, bit 2.
  EXPECT_EQ(masks.consequent[10][1], 0x02);
  EXPECT_EQ(masks.consequent[32][3], 0x80);
  EXPECT_EQ(masks.consequent[3][3], 0x04);
  int bits = 0;
  for (const auto& row : masks.consequent)
    for (std::uint8_t byte : row) bits += __builtin_popcount(byte);
  EXPECT_EQ(bits, 3);
}

TEST(QxTemplate, RepeatedTermsToggleTheirBitsOff) {
  KnowledgeBase kb = temperature_fan_kb();
  kb.num_rule_ants[0] = 3;
  kb.set_rule_ant(0, 1, antecedent_code(0, 0));
  kb.set_rule_ant(0, 2, antecedent_code(0, 1));
  kb.num_rule_cons[0] = 2;
  kb.set_rule_con(0, 1, consequent_code(0, 0));
  const QxMasks masks = qx_masks(kb);
  // Cold, cold and hot give 1 ^ 1 ^ 2 = 2. Slow twice cancels in row 32; rule 1's bit for fast has
  // k 1 and t 63, so it lies in row 33 and does not disturb the byte checked.
  EXPECT_EQ(masks.antecedent[0][0], 0x02);
  EXPECT_EQ(masks.consequent[32][3], 0x00);
}

TEST(QxTemplate, AntecedentRowsPerRuleCount) {
  const struct { int rules, rows; } cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {63, 8}};
  for (const auto& c : cases) {
    const std::string text = qx_text(with_rules(c.rules));
    // Each rule takes one byte and rows are filled up to eight, so 9 rules need 2 rows and 16
    // values, while the consequent blocks keep 64 bytes at each count tested.
    EXPECT_EQ(block_values(text, "antecedent_mask[0]").size(), 8u * c.rows) << c.rules;
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(block_values(text, "consequent_mask[" + std::to_string(b) + "]").size(), 64u);
    EXPECT_NE(text.find("\tdc.b\t$01\n\n\tORG\t$00a0"), std::string::npos) << c.rules;
  }
}

TEST(QxTemplate, RefusesSixtyFourRulesWritingNothing) {
  std::string text = qx_text(with_rules(kQxMaxRules));
  EXPECT_EQ(text, "<status -1>");
}

TEST(QxTemplate, UnusedSlotsAndVariablesAddresses) {
  KnowledgeBase kb = testing::random_kb(3);
  kb.num_inputs = 8;
  kb.num_input_mfs[7] = 3;
  // Input 7 has 3 MFs, so slot 5 is unused; its slopes must still be printed as stored, unlike its
  // first point, which becomes $ff.
  kb.set_input_mf_scaled(7, 5, 1, 0x21);
  kb.set_input_mf_scaled(7, 5, 3, 0x22);
  kb.set_input_mf_scaled(7, 0, 0, -2);  // a negative stored point prints as its 16-bit pattern
  const std::string text = qx_text(kb);
  EXPECT_NE(text.find("\tdc.b\t$fffe,\t$"), std::string::npos);
  for (int i = 0; i < 8; ++i) {
    char org[80];
    std::snprintf(org, sizeof org, "\n\tORG\t$%4x\t;antecedent_mask[%d] for input #%d in CMA[%d]\n",
                  0x10c0 + 64 * i, i, i, i + 3);
    EXPECT_NE(text.find(org), std::string::npos) << org;
  }
  EXPECT_NE(text.find("\n\tORG\t$1280\t;antecedent_mask[7] for input #7 in CMA[10]\n"),
            std::string::npos);
  const std::vector<int> p1 = block_values(text, ";P1 in CMA[0]");
  const std::vector<int> s1 = block_values(text, ";S1 in CMA[1]");
  const std::vector<int> s2 = block_values(text, ";S2 in CMA[2]");
  ASSERT_EQ(p1.size(), 64u);
  // Slots are indexed 8 x input + MF, so input 7 starts at 56 and its unused slots 3 to 7 are
  // entries 59 to 63.
  EXPECT_EQ(std::vector<int>(p1.begin() + 59, p1.end()), std::vector<int>(5, 0xff));
  EXPECT_EQ(s1[56 + 5], 0x21);
  EXPECT_EQ(s2[56 + 5], 0x22);
  EXPECT_NE(text.find("\texpand\t$ff\n\texpand\t$ff\n\texpand\t$ff\n\texpand\t$ff\n"
                      "\texpand\t$ff\n\n\tORG\t$1fc0"),
            std::string::npos);
}

TEST(QxTemplate, NoInputsNoOutputsNoRules) {
  const std::string text = qx_text(KnowledgeBase{});
  EXPECT_NE(text.find("\tdc.b\t$00\n\n\tORG\t$1000\t;P1 in CMA[0]\n\n\tORG\t$1040\t;S1 in CMA[1]\n"
                      "\n\tORG\t$1080\t;S2 in CMA[2]\n\n;P2 in V6\n"),
            std::string::npos);
  EXPECT_NE(text.find("\tendm\n\n\n\tORG\t$1fc0\t;Singleton in CMA[63]\n\n\tORG\t$12c0"),
            std::string::npos);
  EXPECT_EQ(text.find("antecedent_mask"), std::string::npos);
  for (int b = 0; b < 4; ++b) {
    EXPECT_EQ(block_values(text, "consequent_mask[" + std::to_string(b) + "]"),
              std::vector<int>(64, 0));
  }
}

// Decoding the masks of the written file gives back every rule's terms.
TEST(QxTemplate, MasksDecodeToTheRules) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const KnowledgeBase kb = testing::random_kb(seed, kQxMaxRules - 1);
    const std::string text = qx_text(kb);
    for (int r = 0; r < kb.num_rules; ++r) {
      for (int v = 0; v < kb.num_inputs; ++v) {
        unsigned expected = 0;
        // A term named twice cancels, and random_kb can draw repeats, so the expected bits are
        // toggled rather than set.
        for (int j = 0; j < kb.num_rule_ants[r]; ++j)
          if (term_input(kb.rule_ant(r, j)) == v) expected ^= 1u << term_mf(kb.rule_ant(r, j));
        const auto values = block_values(text, "antecedent_mask[" + std::to_string(v) + "]");
        ASSERT_EQ(values.size(), 8u * ((kb.num_rules + 7) / 8));
        EXPECT_EQ(static_cast<unsigned>(values[r]), expected) << seed << " rule " << r;
      }
    }
    // Consequent bit of rule r for singleton k sits at diagonal t = (k - r - 1) mod 64.
    std::vector<int> bytes[4];
    for (int b = 0; b < 4; ++b)
      bytes[b] = block_values(text, "consequent_mask[" + std::to_string(b) + "]");
    for (int r = 0; r < kb.num_rules; ++r)
      for (int k = 0; k < 32; ++k) {
        bool expected = false;
        for (int j = 0; j < kb.num_rule_cons[r]; ++j)
          if (8 * term_output(kb.rule_con(r, j)) + term_mf(kb.rule_con(r, j)) == k)
            expected = !expected;
        // The remainder of a negative number is not positive in C++, hence the added 64: k 5 and
        // rule 10 give -6, then t 58, which is row 37, bit 26, so block 3, bit 2.
        const int t = ((k - r - 1) % 64 + 64) % 64;
        const int row = t < 32 ? k : k + 32, bit = t % 32;
        EXPECT_EQ(((bytes[bit / 8][row] >> (bit % 8)) & 1) != 0, expected)
            << seed << " rule " << r << " singleton " << k;
      }
  }
}

TEST(QxTemplate, WriteErrorsAreReported) {
  // This Linux device opens normally but fails on writing; buffering may delay the error until the
  // flush or close, so the writer must check those results too.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(write_qx_template(full, testing::random_kb(5)), EOF);
}

}  // namespace
}  // namespace nevra
