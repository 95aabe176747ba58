/*
 * Checks the printed listing of a knowledge base, which is meant for people and is not read back
 * here. after_banner() checks and removes the heading, so the tests can compare the listing
 * itself. listed_fan() supplies the contents, and single tests change a few slots of it to reach
 * longer rules, long names and scaled values. Two tests go through a stream to see the returned
 * status; the others use the text directly.
 */
#include "files/print_file.h"

#include <gtest/gtest.h>

#include "files/kb_fixtures.h"

namespace nevra {
namespace {

using testing::room_fan;
using testing::written_by;

// The banner: the version line, the file's title, two credit lines of our
// own and an empty line. Returns the rest of the text.
std::string after_banner(const std::string& text) {
  EXPECT_TRUE(text.starts_with("*\tNEVRA Version V1.02\n*\tUser readable knowledge base file\n*\t"))
      << text;
  const std::size_t end = text.find("\n\n");
  // Four banner lines have three line ends between them; the fourth is the first half of the
  // "\n\n" found above and is not counted.
  EXPECT_EQ(std::count(text.begin(), text.begin() + end, '\n'), 3);
  return text.substr(end + 2);
}

// The room fan with other units and a range of 0 to 255, so that the listing shows numbers of one
// to three digits.
KnowledgeBase listed_fan() {
  KnowledgeBase kb = room_fan();
  kb.set_input_units(0, "deg");
  kb.set_input_max(0, 255);
  const std::int16_t points[2][4] = {{0, 0, 64, 128}, {64, 128, 255, 255}};
  for (int m = 0; m < 2; ++m) {
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, points[m][k]);
  }
  kb.set_output_units(0, "rpm");
  kb.set_output_max(0, 255);
  kb.set_output_mf_point(0, 0, 0, 64);
  kb.set_output_mf_point(0, 1, 0, 192);
  return kb;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(PrintFile, ListsEverySlotAndSpellsOutTheRules) {
  KnowledgeBase kb = listed_fan();
  kb.modified = 1;
  int status = -1;
  const std::string text =
      written_by([&](std::FILE* out) { return write_print_file(out, kb); }, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kb.modified, 1);
  // Only the input and output in use are listed, but each with all 8 function slots: 2 named and 6
  // shown as "~". Names are right-aligned to 18 columns and numbers to 8. Inputs and rules are
  // numbered from 1, outputs from 0.
  EXPECT_EQ(after_banner(text),
            "\tINPUTS\n"
            "Input #1\n"
            "        INPUT NAME\t     MIN\t     MAX\t             UNITS\n"
            "              temp\t       0\t     255\t               deg\n"
            "\n"
            "MEMBERSHIP FUNCTION\t      P1\t      P2\t      P3\t      P4\n"
            "              cold\t       0\t       0\t      64\t     128\n"
            "               hot\t      64\t     128\t     255\t     255\n" +
                repeated("                 ~\t       0\t       0\t       0\t       0\n", 6) +
                "\tOUTPUTS\n"
                "Output #0\n"
                "       OUTPUT NAME\t     MIN\t     MAX\t             UNITS\n"
                "               fan\t       0\t     255\t               rpm\n"
                "\n"
                "MEMBERSHIP FUNCTION\t      P1\n"
                "              slow\t      64\n"
                "              fast\t     192\n" +
                repeated("                 ~\t       0\n", 6) +
                "\tRULES\n"
                "\n"
                "Rule #1\n"
                "IF temp IS cold\n"
                "THEN fan IS slow\n"
                "\n"
                "Rule #2\n"
                "IF temp IS hot\n"
                "THEN fan IS fast\n");
}

TEST(PrintFile, AnEmptyKnowledgeBaseListsTheSectionWordsOnly) {
  // A default knowledge base has no inputs, outputs or rules, so just the headings remain.
  EXPECT_EQ(after_banner(print_file_text(KnowledgeBase{})), "\tINPUTS\n\tOUTPUTS\n\tRULES\n");
}

TEST(PrintFile, FurtherTermsOfARuleBeginWithAnd) {
  KnowledgeBase kb = listed_fan();
  kb.num_inputs = 2;
  kb.set_input_name(1, "hum");
  // Function 3 is named without raising the function count of input 1: the rule finds its name by
  // slot.
  kb.set_input_mf_name(1, 3, "high");
  kb.num_rules = 1;
  kb.num_rule_ants[0] = 2;
  kb.set_rule_ant(0, 1, antecedent_code(1, 3));
  kb.num_rule_cons[0] = 2;
  // Repeats the first consequent; the listing prints both and does not merge them.
  kb.set_rule_con(0, 1, consequent_code(0, 0));
  const std::string text = print_file_text(kb);
  EXPECT_TRUE(text.ends_with(
      "Rule #1\nIF temp IS cold\nAND hum IS high\nTHEN fan IS slow\nAND fan IS slow\n"))
      << text;
}

TEST(PrintFile, StoredValuesPrintAsTheyAreAndLongNamesWhole) {
  KnowledgeBase kb = listed_fan();
  // A scale of 10 must not turn the stored -25 into -2.5. The name has 22 characters, more than
  // its column of 18, and pushes the columns to the right instead of being cut.
  kb.SCALE = 10;
  kb.set_input_min(0, -25);
  kb.set_input_name(0, "a_very_long_input_name");
  EXPECT_NE(print_file_text(kb).find("a_very_long_input_name\t     -25\t     255\t"),
            std::string::npos);
}

TEST(PrintFile, AFailedWriteReturnsEof) {
  // The device accepts the open and fails the writes, possibly not before the buffer is flushed,
  // so EOF here shows that late errors are noticed too.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(write_print_file(full, listed_fan()), EOF);
}

}  // namespace
}  // namespace nevra
