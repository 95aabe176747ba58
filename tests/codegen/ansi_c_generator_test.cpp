/*
 * Checks the C source that write_ansi_c makes from a knowledge base: data tables first, then a
 * copy of the algorithm file. The fixture's generate() returns the whole text and keeps the first
 * line of any message in messages_. Each test changes a small knowledge base and then compares the
 * full text or looks for the fragment concerned. The algorithm file exists only in tests that
 * write it, so the others also run without one.
 */
#include "codegen/ansi_c_generator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "codegen/codegen_fixtures.h"

namespace nevra {
namespace {

using testing::capture;
using testing::temperature_fan_kb;

// A scratch directory with an algorithm file in it.
class AnsiCGenerator : public ::testing::Test {
 protected:
  // Only names the path; nothing is created here.
  void SetUp() override { alg_ = dir_.file("Fuzzy.alg"); }

  // The whole file, with the text written to `messages` kept apart.
  std::string generate(const KnowledgeBase& kb, bool* alg_found = nullptr) {
    std::FILE* messages = std::tmpfile();
    const std::string text = capture([&](std::FILE* out) {
      const AnsiCResult result = write_ansi_c(out, kb, alg_, messages);
      // Goes out through the pointer because the lambda's return value is taken by the write
      // status.
      if (alg_found) *alg_found = result.alg_found;
      return result.status;
    });
    // A stream that was written needs a reposition before it may be read.
    std::rewind(messages);
    char line[128] = "";
    // fgets returns null when no message was written, and messages_ then becomes empty. Otherwise
    // only the first line is kept, up to 127 characters.
    if (std::fgets(line, sizeof line, messages) == nullptr) line[0] = '\0';
    messages_ = line;
    std::fclose(messages);
    return text;
  }

  testing::TempDir dir_;
  std::string alg_, messages_;
};

TEST_F(AnsiCGenerator, WritesTheDataAndAppendsTheAlgorithm) {
  ASSERT_TRUE(testing::write_file(alg_, "/* the algorithm */\n"));
  // Starts as the opposite of the expected value, so a call that never sets it fails the test.
  bool found = false;
  EXPECT_EQ(generate(temperature_fan_kb(), &found),
            testing::expected_file("Fuzzy.c") + "/* the algorithm */\n");
  EXPECT_TRUE(found);
  EXPECT_EQ(messages_, "");
}

TEST_F(AnsiCGenerator, MissingAlgorithmStillWritesTheData) {
  bool found = true;
  EXPECT_EQ(generate(temperature_fan_kb(), &found), testing::expected_file("Fuzzy.c"));
  EXPECT_FALSE(found);
  EXPECT_EQ(messages_, "Error: Fuzzy.alg file not found\n");
}

TEST_F(AnsiCGenerator, CopiesEveryByteOfTheAlgorithm) {
  // Holds all 256 byte values, among them the zero byte that would end a C string. The final 0xff
  // equals EOF when held in a signed char, so a copy loop with that mistake would stop early.
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  bytes += "\r\n\xff";
  ASSERT_TRUE(testing::write_file(alg_, bytes));
  const std::string text = generate(KnowledgeBase{});
  ASSERT_GE(text.size(), bytes.size());
  EXPECT_EQ(text.substr(text.size() - bytes.size()), bytes);
}

TEST_F(AnsiCGenerator, DividesByScaleWithSeparateOutputsOnOneLine) {
  KnowledgeBase kb = temperature_fan_kb();
  // Crisp values are stored as integers and divided by SCALE when printed: -125 becomes -12.5, 100
  // becomes 10 and 5 becomes 0.5.
  kb.SCALE = 10;
  kb.num_outputs = 2;
  kb.set_output_mf_point(0, 0, 0, 0);
  kb.set_output_mf_point(0, 1, 0, 100);
  kb.num_output_mfs[1] = 1;
  kb.set_output_mf_point(1, 0, 0, 5);
  kb.set_input_min(0, -125);
  const std::string text = generate(kb);
  EXPECT_NE(text.find("\tSCALE\t10\n*/\n"), std::string::npos);
  EXPECT_NE(text.find("\t{ -12.500000, 25.500000 }"), std::string::npos);
  EXPECT_NE(text.find("float\toutmem_points[2][8][4] =\n{\n\t{\n\t\t{ 0.000000 },\n"
                      "\t\t{ 10.000000 }\n\t},\t{\n\t\t{ 0.500000 }\n\t}\n};\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("int\tnum_output_mfs[2] = { 2, 1 };\n"), std::string::npos);
  EXPECT_NE(text.find("float\tcrisp_outputs[2] = { 0, 0};\n"), std::string::npos);
}

TEST_F(AnsiCGenerator, EmptyKnowledgeBase) {
  const std::string text = generate(KnowledgeBase{});
  const char* body =
      "int\tnum_inputs = 0;\nint\tnum_outputs = 0;\nint\tnum_rules = 0;\n\n"
      "int\tnum_input_mfs[0] = { };\n\n"
      "struct\tIn\tInputs[] =\n{\n};\n\n"
      "float\tinmem_points[0][8][4] =\n{\n\n};\n"
      "int\tnum_output_mfs[0] = { };\n"
      "\nstruct\tOut\tOutputs[] =\n{\n};\n\n"
      "float\toutmem_points[0][8][4] =\n{\n\n};\n"
      "float\tcrisp_outputs[0] = {};\n\n"
      "int\tnum_rule_ants[0] = {};\nint\tnum_rule_cons[0] = {};\n"
      "\nstruct\tRule\tRules[0] =\n{\n};\n\n";
  EXPECT_NE(text.find(body), std::string::npos) << text;
  // With no algorithm file the data must be the very end of the text.
  EXPECT_EQ(text.substr(text.size() - std::strlen(body)), body);
}

TEST_F(AnsiCGenerator, RuleTermListsAndSeparators) {
  KnowledgeBase kb = temperature_fan_kb();
  // The four rules have 1, 3, 0 and 1 antecedents and 1, 2, 1 and 0 consequents, so each kind of
  // list is empty once.
  kb.num_rules = 4;
  kb.num_rule_ants[1] = 3;
  kb.set_rule_ant(1, 1, 0x3f);
  kb.set_rule_ant(1, 2, 0x00);
  kb.num_rule_cons[1] = 2;
  kb.set_rule_con(1, 1, 0xbb);
  kb.num_rule_ants[2] = 0;  // only from a file: the empty lists keep their place
  kb.num_rule_cons[2] = 1;
  kb.set_rule_con(2, 0, 0x88);
  // The code itself is not set, so the stored zero prints as 0x00, while an empty list prints as a
  // plain 0.
  kb.num_rule_ants[3] = 1;
  kb.num_rule_cons[3] = 0;
  const std::string text = generate(kb);
  EXPECT_NE(text.find("int\tnum_rule_ants[4] = { 1, 3, 0, 1};\n"
                      "int\tnum_rule_cons[4] = { 1, 2, 1, 0};\n"),
            std::string::npos);
  EXPECT_NE(text.find("struct\tRule\tRules[4] =\n{\n\t{ { 0x00 }, { 0x80 } },\n"
                      "\t{ { 0x08, 0x3f, 0x00 }, { 0x88, 0xbb } },\n"
                      "\t{ { 0 }, { 0x88 } },\n\t{ { 0x00 }, { 0 } }\n};\n\n"),
            std::string::npos)
      << text;
}

TEST_F(AnsiCGenerator, OnlySlotsInUseAreWritten) {
  KnowledgeBase kb = temperature_fan_kb();
  // The second function is still stored but lies beyond the count, so its row must be absent.
  kb.num_input_mfs[0] = 1;
  // Replaces only the first of the four points; the other three print as the fixture has them.
  kb.set_input_mf_point(0, 0, 0, -7);
  const std::string text = generate(kb);
  EXPECT_NE(text.find("{\n\t{\n\t\t{ -7.000000, 0.000000, 64.000000, 128.000000 }\n\t}\n};\n"),
            std::string::npos)
      << text;
}

TEST_F(AnsiCGenerator, WriteErrorsAreReported) {
  // Far larger than a usual stdio buffer, so data must reach the device while the algorithm is
  // being copied. /dev/full refuses every write for lack of space.
  ASSERT_TRUE(testing::write_file(alg_, std::string(100000, 'x')));
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(write_ansi_c(full, temperature_fan_kb(), alg_).status, EOF);
}

}  // namespace
}  // namespace nevra
