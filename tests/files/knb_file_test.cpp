/*
 * Checks that a KNB file is written slot by slot and read back to an equal knowledge base. The
 * expected text kRoomFanKnb is spelled out by hand, and most tests change one piece of it and look
 * at what the reader makes of that. The file holds no counts: the reader gets them from the names
 * that are not "~" and from bit 7 of the rule codes. The writer's tests also fix that it leaves
 * the modified flag to its caller.
 */
#include "files/knb_file.h"

#include <gtest/gtest.h>

#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

using testing::room_fan;
using testing::written_by;

// Used for runs of unused slots. An unused input slot is 4 lines and 8 functions of 5 lines, 44 in
// all; an unused output slot is 4 + 8 * 2 = 20.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

// 352 input lines and 80 output lines of slots, then the rule codes.
const std::string kRoomFanKnb =
    "temp\n0\n100\ndegC\ncold\n0\n0\n20\n50\nhot\n50\n80\n100\n100\n" +
    repeated("~\n0\n0\n0\n0\n", 6) + repeated("~\n0\n0\n~\n" + repeated("~\n0\n0\n0\n0\n", 8), 7) +
    "fan\n0\n100\npct\nslow\n10\nfast\n90\n" + repeated("~\n0\n", 6) +
    repeated("~\n0\n0\n~\n" + repeated("~\n0\n", 8), 3) + "0\n80\n8\n88\nff\n";

// Uses EXPECT because ASSERT cannot return from a function with a result; after a failed read the
// caller still gets a knowledge base.
KnowledgeBase read_ok(const std::string& text) {
  KnowledgeBase kb;
  const ReadResult result = read_knb_text(text, kb);
  EXPECT_TRUE(result.ok) << result.reason;
  return kb;
}

TEST(KnbFile, WritesEverySlotThenTheRuleCodes) {
  KnowledgeBase kb = room_fan();
  kb.modified = 1;
  int status = -1;
  const std::string text =
      written_by([&](std::FILE* out) { return write_knb_file(out, kb); }, &status);
  // The five code lines are 0, 80, 8, 88 and the end marker ff: function 1 adds 8 to a code, and a
  // consequent adds 80.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 432 + 5);
  EXPECT_EQ(text, kRoomFanKnb);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kb.modified, 1);  // the caller clears it once the file is in place
}

TEST(KnbFile, ReadsBackWithCountsFromTheNames) {
  KnowledgeBase expected = room_fan();
  // The reader rescales after loading, so the fixture needs the same step before the two can be
  // equal.
  rescale_knowledge_base(expected);
  KnowledgeBase kb;
  // The file carries no scale, and the result is expected to match the fixture's scale of 1, not
  // this 10.
  kb.SCALE = 10;
  kb.modified = 1;
  const ReadResult result = read_knb_file(testing::stream_of(kRoomFanKnb), kb);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(result.format, FileFormat::knb);
  EXPECT_EQ(kb, expected);
}

TEST(KnbFile, TheFuzzySystemReaderHandsItOver) {
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_text(kRoomFanKnb, kb, nullptr);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(result.format, FileFormat::knb);
  EXPECT_EQ(kb, read_ok(kRoomFanKnb));
}

TEST(KnbFile, CountsNamesWhereverTheyStand) {
  std::string text = kRoomFanKnb;
  text.replace(0, 4, "~");  // slot 0 unnamed
  const std::string second_slot = "~\n0\n0\n~\n";
  text.replace(text.find(second_slot), second_slot.size(), "level\n0\n0\n~\n");
  const KnowledgeBase kb = read_ok(text);
  // One name in slot 1 counts as one input, so num_inputs is not the highest used index plus one.
  // Function counts stay with their slot, named or not.
  EXPECT_EQ(kb.num_inputs, 1);
  EXPECT_STREQ(kb.input_name(0), "~");
  EXPECT_STREQ(kb.input_name(1), "level");
  EXPECT_EQ(kb.num_input_mfs[0], 2);
  EXPECT_EQ(kb.max_input_mfs, 2);
}

TEST(KnbFile, RuleBoundariesComeFromBitSeven) {
  struct Case {
    const char* codes;
    std::vector<std::pair<int, int>> rules;  // antecedents, consequents
  };
  // A code with bit 7 set is a consequent, and a rule ends where an antecedent follows one. In the
  // third case 1 comes after 88 and so opens rule 2.
  const Case cases[] = {
      {"ff\n", {}},
      {"0\nff\n", {{1, 0}}},
      {"0\n9\n80\n88\n1\n81\nff\n", {{2, 2}, {1, 1}}},
      // Two rules without antecedents cannot be told apart.
      {"80\n88\nff\n", {{0, 2}}},
  };
  for (const Case& c : cases) {
    std::string text = kRoomFanKnb;
    text.replace(text.find("0\n80\n8\n88\nff\n"), 13, c.codes);
    const KnowledgeBase kb = read_ok(text);
    // Must stop the test on a mismatch, since the loop below indexes c.rules by the count that was
    // read.
    ASSERT_EQ(kb.num_rules, static_cast<int>(c.rules.size())) << c.codes;
    for (int r = 0; r < kb.num_rules; ++r) {
      EXPECT_EQ(kb.num_rule_ants[r], c.rules[r].first) << c.codes;
      EXPECT_EQ(kb.num_rule_cons[r], c.rules[r].second) << c.codes;
    }
  }
}

TEST(KnbFile, TokensWithoutDigitsReadAsZero) {
  std::string text = kRoomFanKnb;
  // "zero" has no leading digits and gives 0; "100x" gives the 100 before the letter.
  text.replace(text.find("temp\n0\n100\n"), 11, "temp\nzero\n100x\n");
  const KnowledgeBase kb = read_ok(text);
  EXPECT_EQ(kb.input_min(0), 0);
  EXPECT_EQ(kb.input_max(0), 100);
}

TEST(KnbFile, AFailedWriteReturnsEofAndKeepsTheFlag) {
  KnowledgeBase kb = room_fan();
  kb.modified = 1;
  // Opening /dev/full works and writing to it fails. With a buffered stream the error may surface
  // only on flush or close, so the writer has to check those as well.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(write_knb_file(full, kb), EOF);
  EXPECT_EQ(kb.modified, 1);
}

}  // namespace
}  // namespace nevra
