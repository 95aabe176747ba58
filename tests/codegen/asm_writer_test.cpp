/*
 * Tests the assembler source written for five targets from one knowledge base. asm_text runs a
 * writer and returns its text, which is compared with a stored file or searched for the lines a
 * test is about. Tests over kWriters hold for all five targets; the VardaWriter tests cover rules
 * of that writer alone, such as choosing slots by name and numbering rule bytes by the stored
 * maxima.
 */
#include <gtest/gtest.h>

#include "codegen/asm_dialects.h"
#include "codegen/asm_generators.h"
#include "codegen/codegen_fixtures.h"

namespace nevra {
namespace {

using testing::capture;
using testing::expected_file;
using testing::temperature_fan_kb;

std::string asm_text(const KnowledgeBase& kb, int (*writer)(std::FILE*, const KnowledgeBase&)) {
  return capture([&](std::FILE* out) { return writer(out, kb); });
}

// The name is also the stem of the expected file and must equal the name in the dialect table.
struct NamedWriter {
  const char* name;
  int (*writer)(std::FILE*, const KnowledgeBase&);
};
// The order must be that of kAsmDialects, since the two tables are compared index by index.
const NamedWriter kWriters[] = {{"VARDA", write_varda_asm},
                                {"TOLMA", write_tolma_asm},
                                {"SERIN", write_serin_asm},
                                {"KADEX", write_kadex_asm},
                                {"PIRAL", write_piral_asm}};

TEST(AsmWriter, EveryTargetWritesItsExpectedFile) {
  const KnowledgeBase kb = temperature_fan_kb();
  for (const NamedWriter& w : kWriters) {
    const std::string expected = expected_file(std::string(w.name) + ".asm");
    // Without this, an empty expected text would match a writer that produced nothing.
    ASSERT_FALSE(expected.empty()) << w.name;
    EXPECT_EQ(asm_text(kb, w.writer), expected) << w.name;
  }
}

TEST(AsmWriter, DialectTableHasOneRowPerWriter) {
  // Equal sizes are asserted first, because the loop uses one index for both tables.
  ASSERT_EQ(std::size(kAsmDialects), std::size(kWriters));
  const KnowledgeBase kb = temperature_fan_kb();
  for (std::size_t n = 0; n < std::size(kWriters); ++n) {
    EXPECT_STREQ(kAsmDialects[n]->name, kWriters[n].name);
    EXPECT_EQ(asm_file_text(kb, *kAsmDialects[n]), asm_text(kb, kWriters[n].writer));
  }
}

// A term code has the variable in its low three bits and the function in the next three; the byte
// swaps them and keeps the top bit, which marks a consequent. 0x2a is variable 2, function 5,
// giving 2 * 8 + 5 = 0x15. 0x99 is variable 1, function 3 with the top bit, giving 0x80 + 11 =
// 0x8b.
TEST(AsmWriter, TermByte) {
  struct Case {
    std::int16_t code;
    int byte;
  };
  const Case cases[] = {{0x2a, 0x15}, {0x99, 0x8b}, {0x00, 0x00}, {0x08, 0x01},
                        {0x88, 0x81}, {0x3f, 0x3f}, {0x07, 0x38}, {0xbb, 0x9f}};
  for (const Case& c : cases) EXPECT_EQ(asm_term_byte(c.code), c.byte) << c.code;
  // Every term code the rule editor can make maps into its band and back.
  for (int input = 0; input < kMaxInputs; ++input)
    for (int mf = 0; mf < kMaxInputMfs; ++mf) {
      const int byte = asm_term_byte(antecedent_code(input, mf));
      EXPECT_EQ(byte, input * 8 + mf);
      // Consequent codes are tried only for variables that can be outputs.
      if (input < kMaxOutputs) {
        EXPECT_EQ(asm_term_byte(consequent_code(input, mf)), 0x80 | byte);
      }
    }
}

TEST(AsmWriter, EmptySectionsLeaveLabelsAdjacent) {
  const KnowledgeBase empty;
  for (const NamedWriter& w : kWriters) {
    const std::string text = asm_text(empty, w.writer);
    // The next label must follow its heading directly, with no blank or placeholder line between.
    EXPECT_NE(text.find("Functions\nSGLTN_POS"), std::string::npos) << w.name;
    EXPECT_NE(text.find("Functions\nRULE_START\tEQU\t*\t; Rules follow:\nEND_OF_RULE"),
              std::string::npos)
        << w.name;
    EXPECT_NE(text.find("NUMINP\tEQU\t$0\nNUMOUT\tEQU\t$0\n"), std::string::npos) << w.name;
  }
}

// Stored values print as 16-bit patterns; long names are written whole; a
// repeated term is written twice.
TEST(AsmWriter, WideValuesLongNamesAndRepeatedTerms) {
  KnowledgeBase kb = temperature_fan_kb();
  // Negative values show in two's complement, -1 as $ffff and -2 as $fffe. 300 needs more than a
  // byte and prints as $12c, neither cut nor clamped.
  kb.set_input_mf_scaled(0, 0, 0, -1);
  kb.set_input_mf_scaled(0, 0, 2, 300);
  kb.set_output_mf_scaled(0, 0, 0, -2);
  kb.set_input_name(0, "a_temperature_name_longer_than_16");
  kb.num_rule_ants[0] = 2;
  // The same code as the rule's first antecedent, hence two $00 bytes ahead of the consequent's
  // $80.
  kb.set_rule_ant(0, 1, 0x00);
  const std::string tolma = asm_text(kb, write_tolma_asm);
  EXPECT_NE(tolma.find("IN0MF\t\tEQU\t*\t; a_temperature_name_longer_than_16\n"),
            std::string::npos);
  EXPECT_NE(tolma.find("\t\tFCB\t$ffff,$00,$12c,$04\t;             cold\n"), std::string::npos);
  EXPECT_NE(tolma.find("\t\tFCB\t$fffe\t\t;             slow\n"), std::string::npos);
  EXPECT_NE(tolma.find("; Rules follow:\n\t\tFCB\t$00\n\t\tFCB\t$00\n\t\tFCB\t$80\n"),
            std::string::npos);
  EXPECT_NE(asm_text(kb, write_serin_asm).find("\t\tDC.W\t$fffe\t\t;"), std::string::npos);
}

TEST(AsmWriter, UnusedSlotsAreWrittenAsStored) {
  KnowledgeBase kb = temperature_fan_kb();
  kb.num_input_mfs[0] = 1;  // slot 1 keeps its name and stored bytes
  const std::string tolma = asm_text(kb, write_tolma_asm);
  EXPECT_NE(tolma.find("\t\tFCB\t$40,$04,$ff,$00\t;              hot\n"), std::string::npos);
}

TEST(VardaWriter, SkipsSlotsNamedTildeOnly) {
  KnowledgeBase kb = temperature_fan_kb();
  kb.set_input_mf_name(0, 0, "~");      // inside the MF count, but empty by name
  kb.set_input_mf_name(0, 5, "~warm");  // beyond the count, but named
  kb.set_output_mf_name(0, 1, "~");
  // The name alone decides: "cold" loses its line although it is counted, while "~warm" gets one
  // with zero bytes, because only a name of exactly "~" is skipped.
  const std::string text = asm_text(kb, write_varda_asm);
  EXPECT_NE(text.find("temp\n\t\tFCB\t$40,$80,$ff,$ff,$04,$00\t;              hot\n"
                      "\t\tFCB\t$00,$00,$00,$00,$00,$00\t;            ~warm\nSGLTN_POS"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("fan\n\t\tFCB\t$40\t\t;             slow\nRULE_START"), std::string::npos);
}

TEST(VardaWriter, AllEmptyVariablesWriteOnlyTheirLabels) {
  // A fresh knowledge base names everything "~", so even the variable labels carry it.
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.num_outputs = 1;
  const std::string text = asm_text(kb, write_varda_asm);
  EXPECT_NE(text.find("IN0MF\t\tEQU\t*\t;                ~\nSGLTN_POS"), std::string::npos);
  EXPECT_NE(text.find("OUT0MF\t\tEQU\t*\t;                ~\nRULE_START"), std::string::npos);
}

// Rule bytes count max_input_mfs rows per input (and max_output_mfs per
// output) whatever each variable's own MF count; LPI and LPO as stored.
TEST(VardaWriter, RuleBytesAreTableIndicesOverTheStoredMaxima) {
  KnowledgeBase kb = temperature_fan_kb();
  // A rule byte is the variable number times the maximum, plus the function number. Input 1,
  // function 2 gives 1 * 3 + 2 = 5; input 0, function 1 gives 1. Output 2, function 3 gives 2 * 5
  // + 3 = 13, which is $8d with the top bit set.
  kb.max_input_mfs = 3;
  kb.max_output_mfs = 5;
  kb.num_rules = 1;
  kb.num_rule_ants[0] = 2;
  kb.set_rule_ant(0, 0, antecedent_code(1, 2));
  kb.set_rule_ant(0, 1, antecedent_code(0, 1));
  kb.num_rule_cons[0] = 1;
  kb.set_rule_con(0, 0, consequent_code(2, 3));
  const std::string text = asm_text(kb, write_varda_asm);
  EXPECT_NE(text.find("; Rules follow:\n\t\tFCB\t$05\n\t\tFCB\t$01\n\t\tFCB\t$8d\nEND_OF_RULE"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("LPI\tEQU\t3\nLPO\tEQU\t5\nDEFVER"), std::string::npos);
  // TOLMA ignores the maxima and counts eight functions to an input, so the same term is 1 * 8 + 2
  // = $0a.
  EXPECT_NE(asm_text(kb, write_tolma_asm).find("Rules follow:\n\t\tFCB\t$0a\n"), std::string::npos);
}

TEST(VardaWriter, PointsOutsideTheRangePrintAsPatterns) {
  KnowledgeBase kb = temperature_fan_kb();
  // The new range is still 255 wide, so scaling just subtracts 100. P2 and P4 are worked out from
  // the crisp points while writing, and -100 prints as $ff9c; P1 and P3 print their stored scaled
  // values, $00 and $40.
  kb.set_input_min(0, 100);
  kb.set_input_max(0, 355);  // P2 of cold (0) scales to -100, P4 (128) to 28
  const std::string text = asm_text(kb, write_varda_asm);
  EXPECT_NE(text.find("\t\tFCB\t$00,$ff9c,$40,$1c,$00,$04\t;             cold\n"),
            std::string::npos)
      << text;
}

TEST(AsmWriter, WriteErrorsAreReported) {
  const KnowledgeBase kb = testing::random_kb(7);
  for (const NamedWriter& w : kWriters) {
    // Opened anew for each writer, so an error left on one stream cannot count for the next.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(w.writer(full, kb), EOF) << w.name;
  }
}

}  // namespace
}  // namespace nevra
