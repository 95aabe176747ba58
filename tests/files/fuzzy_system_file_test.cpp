/*
 * Checks that a knowledge base written as fuzzy system text reads back with the same stored
 * values, and pins down what the reader tolerates and what it refuses. Most tests start from the
 * room_fan() fixture or its text kRoomFanNvb, change one detail and compare the result with the
 * unchanged reading or with expected values. Reading also rescales the knowledge base, so an
 * expected object built by hand must be rescaled before it is compared. The text edits search for
 * exact pieces of the fixture and replace fixed lengths, so a change to the fixture has to be
 * carried into them.
 */
#include "files/fuzzy_system_file.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>

#include "files/kb_fixtures.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

using testing::kRoomFanNvb;
using testing::room_fan;
using testing::stream_of;
using testing::written_by;

std::array<int, 4> points_of(const KnowledgeBase& kb, int i, int m) {
  return {kb.input_mf_point(i, m, 0), kb.input_mf_point(i, m, 1), kb.input_mf_point(i, m, 2),
          kb.input_mf_point(i, m, 3)};
}

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
// function that returns one. After a failed read the test goes on with whatever was read.
KnowledgeBase read_ok(const std::string& text) {
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_text(text, kb, nullptr);
  EXPECT_TRUE(result.ok) << result.reason;
  return kb;
}

TEST(FuzzySystemFile, WritesTheRoomFanExactlyAndLeavesTheFlag) {
  KnowledgeBase kb = room_fan();
  kb.modified = 1;
  // Starts at a value other than 0, so the check below shows that the writer's result really
  // arrived.
  int status = -1;
  EXPECT_EQ(written_by([&](std::FILE* out) { return write_fuzzy_system_file(out, kb); }, &status),
            kRoomFanNvb);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kb.modified, 1);  // the caller clears it once the file is in place
}

TEST(FuzzySystemFile, ReadsTheRoomFanBackEqualAndRescaled) {
  KnowledgeBase expected = room_fan();
  rescale_knowledge_base(expected);
  expected.modified = 1;  // reading a fuzzy system file leaves the flag alone
  KnowledgeBase kb;
  kb.modified = 1;
  const ReadResult result = read_fuzzy_system_file(stream_of(kRoomFanNvb), kb, nullptr);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(result.format, FileFormat::fuzzy_system);
  EXPECT_EQ(kb, expected);
}

// The leftovers lie far above the counts of the room fan, so clearing only the slots in use would
// leave them behind.
TEST(FuzzySystemFile, ReplacesEverySlotOfThePreviousKnowledgeBase) {
  KnowledgeBase kb;
  kb.set_input_name(5, "leftover");
  kb.set_rule_ant(150, 3, 0x21);
  ASSERT_TRUE(read_fuzzy_system_text(kRoomFanNvb, kb, nullptr).ok);
  EXPECT_STREQ(kb.input_name(5), "~");
  EXPECT_EQ(kb.rule_ant(150, 3), 0);
}

// 127 at SCALE 10 writes 12.700000; the float nearest 12.7 lies below it,
// yet it reads back as 127. 162 writes 16.200000 (the division is in
// double). A value between whole stored values is still truncated.
TEST(FuzzySystemFile, ScaleTenWritesDividedAndReadsBackAsItWas) {
  KnowledgeBase kb = room_fan();
  kb.SCALE = 10;
  kb.set_input_max(0, 127);
  kb.set_input_mf_point(0, 1, 1, 162);
  const std::string text = fuzzy_system_file_text(kb);
  EXPECT_NE(text.find("SCALE\t10\n"), std::string::npos);
  EXPECT_NE(text.find("temp degC 0.000000 12.700000\n"), std::string::npos);
  EXPECT_NE(text.find("5.000000 16.200000 10.000000 10.000000\n"), std::string::npos);
  const KnowledgeBase back = read_ok(text);
  EXPECT_EQ(back.SCALE, 10);
  EXPECT_EQ(back.input_max(0), 127);
  EXPECT_EQ(back.input_mf_point(0, 1, 1), 162);

  // 12.79 times 10 is 127.9 and is stored as 127. -0.15 times 10 is -1.5 and becomes -1, so the
  // cut goes towards zero and not down to -2.
  std::string between = text;
  between.replace(between.find("12.700000"), 9, "12.790000");
  between.replace(between.find("16.200000"), 9, "-0.15");
  EXPECT_EQ(read_ok(between).input_max(0), 127);
  EXPECT_EQ(read_ok(between).input_mf_point(0, 1, 1), -1);
}

// Every stored value at every SCALE that leaves room for it survives a
// save and a read: printing with six decimals and reading in single
// precision must not move it.
TEST(FuzzySystemFile, StoredValuesSurviveWritingAndReadingAtAnyScale) {
  for (const int scale : {1, 3, 7, 10, 100, 999, 1000, 4096, 32767}) {
    KnowledgeBase kb = room_fan();
    kb.SCALE = static_cast<std::int16_t>(scale);
    // The step grows from 1 to 256: -32768, -32767, -32765, -32761 and so on until the low byte is
    // 255, then 256 at a time. That keeps the run short and still ends exactly on 32767, so both
    // limits are tested.
    for (int v = -32768; v <= 32767; v += 1 + (v & 0xFF)) {
      kb.set_input_max(0, static_cast<std::int16_t>(v));
      // -v - 1 mirrors the value and stays within 16 bits for every v, whereas -v would not fit
      // for -32768.
      kb.set_input_mf_point(0, 0, 2, static_cast<std::int16_t>(-v - 1));
      const KnowledgeBase back = read_ok(fuzzy_system_file_text(kb));
      ASSERT_EQ(back.input_max(0), v) << "SCALE " << scale;
      ASSERT_EQ(back.input_mf_point(0, 0, 2), -v - 1) << "SCALE " << scale;
    }
  }
}

// The two numbers are a centre and a distance to either side: 50 and 10 give 40, 50, 50, 60. With
// 2.5 and 0.25 the corners 2.25, 2.5 and 2.75 are all cut to 2.
TEST(FuzzySystemFile, TwoPointsPerFunctionReadAsATriangle) {
  std::string text = kRoomFanNvb;
  text.replace(text.find("INMF\t2\tPOINTS\t4"), 15, "INMF\t2\tPOINTS\t2");
  text.replace(text.find("0.000000 0.000000 20.000000 50.000000"), 37, "50.000000 10.000000");
  text.replace(text.find("50.000000 80.000000 100.000000 100.000000"), 41, "2.5 0.25");
  const KnowledgeBase kb = read_ok(text);
  EXPECT_EQ(points_of(kb, 0, 0), (std::array<int, 4>{40, 50, 50, 60}));
  EXPECT_EQ(points_of(kb, 0, 1), (std::array<int, 4>{2, 2, 2, 2}));
}

// With a count of 3 the reader expects no point line at all, so both lines are removed, newlines
// included. The points stay 0, and the output section is still found in its place.
TEST(FuzzySystemFile, OtherPointsPerFunctionReadNoPointLine) {
  std::string text = kRoomFanNvb;
  text.replace(text.find("INMF\t2\tPOINTS\t4"), 15, "INMF\t2\tPOINTS\t3");
  text.erase(text.find("0.000000 0.000000 20.000000 50.000000\n"), 38);
  text.erase(text.find("50.000000 80.000000 100.000000 100.000000\n"), 42);
  const KnowledgeBase kb = read_ok(text);
  EXPECT_STREQ(kb.input_mf_name(0, 1), "hot");
  EXPECT_EQ(kb.input_mf_point(0, 1, 3), 0);
  EXPECT_STREQ(kb.output_name(0), "fan");
}

TEST(FuzzySystemFile, OnlyFiveCharactersOfTheProductWordCount) {
  std::string text = kRoomFanNvb;
  text.replace(0, 5, "NEVRAX");
  EXPECT_EQ(read_ok(text), read_ok(kRoomFanNvb));
}

// The added lines include one that begins with OUT and one made of numbers, so neither a partial
// section word nor a number may start a section.
TEST(FuzzySystemFile, ExtraLinesBeforeTheSectionsAreSkipped) {
  std::string text = kRoomFanNvb;
  text.insert(text.find("INPUTS\ntemp"), "a remark\n");
  text.insert(text.find("OUTPUTS\nfan"), "OUT of order\n1 2 3\n");
  text.insert(text.find("RULES\n0 0"), "\n\nmore\n");
  EXPECT_EQ(read_ok(text), read_ok(kRoomFanNvb));
}

// A piece of a long line is a line of its own to the skipping: text after
// 79 characters that begins with the section word starts the section.
TEST(FuzzySystemFile, SkippingReadsLongLinesInPiecesOf79) {
  std::string text = kRoomFanNvb;
  text.insert(text.find("INPUTS\ntemp"), std::string(79, 'x'));
  EXPECT_EQ(read_ok(text), read_ok(kRoomFanNvb));
}

// Each rule takes two lines, antecedents and then consequents, so the blank line is the second
// rule's empty antecedent side. The unused code is set to 0 because the file does not carry it and
// the reader leaves 0 there.
TEST(FuzzySystemFile, RuleWithoutAntecedentsIsAnEmptyLine) {
  KnowledgeBase kb = room_fan();
  kb.num_rule_ants[1] = 0;
  kb.set_rule_ant(1, 0, 0);
  const std::string text = fuzzy_system_file_text(kb);
  EXPECT_NE(text.find("RULES\n0 0 \n0 0 \n\n0 1 \n"), std::string::npos);
  KnowledgeBase expected = kb;
  rescale_knowledge_base(expected);
  EXPECT_EQ(read_ok(text), expected);
}

// Names are single tokens in the file: a blank splits one into two and the
// fields after it no longer line up.
TEST(FuzzySystemFile, ANameWithABlankDoesNotReadBack) {
  KnowledgeBase kb = room_fan();
  kb.set_input_name(0, "room temp");
  KnowledgeBase back;
  const ReadResult result = read_fuzzy_system_text(fuzzy_system_file_text(kb), back, nullptr);
  // "room" is taken as the name and "temp" as the units, so the minimum meets "degC".
  EXPECT_EQ(result.reason, "line 12: input 1 minimum: expected a number, found \"degC\"");
}

TEST(FuzzySystemFile, FirstWordOtherThanTheProductReadsAsKnb) {
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_text("temp\n0\n", kb, nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.format, FileFormat::knb);
}

// The messages are compared exactly, and only the first of them ends in a newline. Each case
// damages one place in otherwise valid text, so the reader gets as far as the section in question.
TEST(FuzzySystemFile, SectionFailuresWriteTheFormatMessages) {
  struct Case {
    const char* find;
    const char* replace;
    const char* message;
  };
  const Case cases[] = {
      {"temp degC 0.000000", "temp degC zero", "error reading input\n"},
      {"fan pct 0.000000 100.000000\nslow\n10.000000", "fan pct 0.000000 100.000000\nslow\nten",
       "error reading out mem point"},
      {"RULES\n0 0 \n", "RULES\n9 0 \n", "error reading antecedent"},
      {"0 1 \n0 1 \n", "0 1 \n0 x \n", "error reading consequent"},
  };
  for (const Case& c : cases) {
    std::string text = kRoomFanNvb;
    text.replace(text.find(c.find), std::string(c.find).size(), c.replace);
    std::FILE* messages = std::tmpfile();
    KnowledgeBase kb;
    EXPECT_FALSE(read_fuzzy_system_text(text, kb, messages).ok) << c.replace;
    // A stream has to be repositioned between writing and reading. The buffer starts zeroed and
    // its last byte is never read into, so it is a terminated string.
    std::rewind(messages);
    char buffer[64] = {};
    std::fread(buffer, 1, sizeof buffer - 1, messages);
    std::fclose(messages);
    EXPECT_STREQ(buffer, c.message);
  }
}

// A GUI toolkit may switch the program to the user's locale; the file
// still carries decimal points.
TEST(FuzzySystemFile, WritesDecimalPointsInAnyLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because the string returned by setlocale may be overwritten by the next call, which
  // follows at once.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  KnowledgeBase kb = room_fan();
  kb.SCALE = 2;
  // 25 at SCALE 2 is 12.5, a value with a fraction that would make a wrong separator visible.
  kb.set_input_max(0, 25);
  const std::string text = fuzzy_system_file_text(kb);
  // The locale is restored before the check, so a failure cannot leave later tests running with a
  // decimal comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(text.find("temp degC 0.000000 12.500000\n"), std::string::npos) << text;
}

TEST(FuzzySystemFile, AFailedWriteReturnsEofAndKeepsTheFlag) {
  KnowledgeBase kb = room_fan();
  kb.modified = 1;
  // On Linux every write to /dev/full fails for lack of space. Output this short stays in the
  // stream's buffer at first, so the error may appear only on flushing or closing, and the writer
  // has to report it from there too.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(write_fuzzy_system_file(full, kb), EOF);
  EXPECT_EQ(kb.modified, 1);
}

}  // namespace
}  // namespace nevra
