// Every malformed file is refused with its reason, and the knowledge base
// it was to replace stays exactly as it was.
#include <gtest/gtest.h>

#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "files/knb_file.h"

namespace nevra {
namespace {

using testing::kRoomFanNvb;
using testing::room_fan;

// Only the first occurrence is replaced. With both strings empty the case is an empty file.
struct Edit {
  std::string find, replace;  // an empty `find` replaces the whole file
};

// `base` is also the format that the refusal must report, even when the edit replaces the whole
// file.
struct Case {
  FileFormat base;  // the room fan as a fuzzy system file or as a KNB file
  Edit edit;
  std::string reason;
};

// A `find` that is not in the base text fails the expectation and then makes replace() throw, so a
// case cannot pass on an unedited file.
std::string edited(const Case& c) {
  std::string text = c.base == FileFormat::knb ? knb_file_text(room_fan()) : kRoomFanNvb;
  if (c.edit.find.empty()) return c.edit.replace;
  const std::size_t at = text.find(c.edit.find);
  EXPECT_NE(at, std::string::npos) << c.edit.find;
  return text.replace(at, c.edit.find.size(), c.edit.replace);
}

// Builds input that goes just past a limit, such as 40 characters for a name that may have 39, or
// 9 codes where a rule may have 8.
std::string many(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

// Short names for the table below, where the base decides which text is edited.
const FileFormat nvb = FileFormat::fuzzy_system;
const FileFormat knb = FileFormat::knb;

const Case kCases[] = {
    {nvb, {"", ""}, "the file ends early: expected the product word and the version"},
    {nvb, {"", "NEVRA\n"}, "the file ends early: expected the product word and the version"},
    {nvb, {"SCALE\t1", "SCALE\t0"}, "line 2: SCALE: 0 below 1"},
    {nvb, {"SCALE\t1", "SCALE\tten"}, "line 2: SCALE: expected a whole number, found \"ten\""},
    {nvb, {"SCALE\t1", "SCALE\t1.5"}, "line 2: SCALE: expected a whole number, found \"1.5\""},
    {nvb, {"SCALE\t1", "SCALE\t70000"}, "line 2: SCALE: \"70000\" does not fit 16 bits"},
    {nvb, {"INPUTS\t1", "INPUTS\t9"}, "line 3: number of inputs: 9 outside 0..8"},
    {nvb, {"INMF\t2", "INMF\t9"}, "line 4: input 1 membership functions: 9 outside 0..8"},
    {nvb, {"INMF\t2", "INMF\t-1"}, "line 4: input 1 membership functions: -1 outside 0..8"},
    {nvb, {"OUTPUTS\t1", "OUTPUTS\t5"}, "line 5: number of outputs: 5 outside 0..4"},
    {nvb, {"OUTMF\t2", "OUTMF\t10"}, "line 6: output 1 membership functions: 10 outside 0..8"},
    {nvb, {"RULES\t2", "RULES\t201"}, "line 7: number of rules: 201 outside 0..200"},
    {nvb,
     {"ANT\t1\tCON\t1\n----", "ANT\t1\tCON\t9\n----"},
     "line 9: rule 2 consequents: 9 outside 0..8"},
    {nvb,
     {"temp degC", std::string(40, 'n') + " degC"},
     "line 12: input 1 name: \"nnnnnnnnnnnnnnnnnnnnnnnn...\" longer than 39 characters"},
    {nvb,
     {"temp degC", "temp " + std::string(40, 'u')},
     "line 12: input 1 units: \"uuuuuuuuuuuuuuuuuuuuuuuu...\" longer than 39 characters"},
    {nvb,
     {"0.000000 100.000000\ncold", "0.000000 -\ncold"},
     "line 12: input 1 maximum: expected a number, found \"-\""},
    {nvb,
     {"20.000000 50.000000", "20.000000 40000"},
     "line 14: input 1 membership function 1 point 4: \"40000\" times SCALE 1 does not fit 16 "
     "bits"},
    {nvb,
     {"10.000000", "nan"},
     "line 20: output 1 membership function 1 position: \"nan\" times SCALE 1 does not fit 16 "
     "bits"},
    {nvb,
     {"slow\n", many("x", 40) + "\n"},
     "line 19: output 1 membership function 1 name: \"xxxxxxxxxxxxxxxxxxxxxxxx...\" longer "
     "than 39 characters"},
    {nvb,
     {"RULES\n0 0 \n", "RULES\n9 0 \n"},
     "line 24: rule 1: antecedent input index: 9 outside 0..7"},
    {nvb,
     {"RULES\n0 0 \n", "RULES\n0 8 \n"},
     "line 24: rule 1: antecedent membership function index: 8 outside 0..7"},
    {nvb,
     {"0 1 \n0 1 \n", "0 1 \n4 1 \n"},
     "line 27: rule 2: consequent output index: 4 outside 0..3"},
    {nvb,
     {"0 1 \n0 1 \n", "0 1 \n"},
     "the file ends early: expected rule 2: consequent output index"},
    {nvb,
     {"90.000000\nRULES\n0 0 \n0 0 \n0 1 \n0 1 \n", ""},
     "the file ends early: expected output 1 membership function 2 position"},
    {knb, {"", "~\n0\n"}, "the file ends early: expected input slot 1 maximum"},
    {knb,
     {"temp\n0\n100\n", "temp\n0\n70000\n"},
     "line 3: input slot 1 maximum: \"70000\" does not fit 16 bits"},
    {knb,
     {"fan\n", many("f", 40) + "\n"},
     "line 353: output slot 1 name: \"ffffffffffffffffffffffff...\" longer than 39 characters"},
    {knb,
     {"0\n80\n8\n88\nff\n", "40\n80\nff\n"},
     "line 433: rule 1: code 0x40 is not an antecedent code"},
    {knb,
     {"0\n80\n8\n88\nff\n", "0\nbc\nff\n"},
     "line 434: rule 1: code 0xbc is not a consequent code"},
    {knb,
     {"0\n80\n8\n88\nff\n", "0\nc0\nff\n"},
     "line 434: rule 1: code 0xc0 is not a consequent code"},
    {knb,
     {"0\n80\n8\n88\nff\n", "0\n-1\nff\n"},
     "line 434: rule 1: code -0x1 is not a consequent code"},
    {knb,
     {"0\n80\n8\n88\nff\n", many("0\n", 9) + "80\nff\n"},
     "line 441: rule 1: more than 8 antecedents"},
    {knb,
     {"0\n80\n8\n88\nff\n", "0\n" + many("80\n", 9) + "ff\n"},
     "line 442: rule 1: more than 8 consequents"},
    {knb,
     {"0\n80\n8\n88\nff\n", many("0\n80\n", 201) + "ff\n"},
     "line 833: rule codes: more than 200 rules"},
    {knb,
     {"0\n80\n8\n88\nff\n", "0\n80\n"},
     "the file ends early: expected rule 1 codes or the end marker ff"},
};

TEST(MalformedFile, IsRefusedWithItsReasonAndChangesNothing) {
  // Given values that neither base text holds (a name in unused slot 6, a scale of 3), so this
  // starting point cannot be mistaken for a freshly loaded room fan.
  KnowledgeBase before = room_fan();
  before.set_input_name(6, "edited");
  before.SCALE = 3;
  before.modified = 1;
  for (const Case& c : kCases) {
    // A new copy for each case keeps one case's damage from showing up in the next.
    KnowledgeBase kb = before;
    const std::string text = edited(c);
    // KNB cases go through this reader as well, so they also test that it recognises the format
    // and passes on the KNB reader's reason unchanged.
    const ReadResult result = read_fuzzy_system_text(text, kb, nullptr);
    EXPECT_FALSE(result.ok) << c.reason;
    EXPECT_EQ(result.reason, c.reason);
    // The format is set on a refusal too. The two-line file "~", "0" is already reported as KNB.
    EXPECT_EQ(result.format, c.base) << c.reason;
    EXPECT_EQ(kb, before) << c.reason;
  }
}

// The stream readers close the file and refuse the same way.
TEST(MalformedFile, StreamReadersRefuseTheSameWay) {
  KnowledgeBase kb = room_fan();
  kb.modified = 1;
  const KnowledgeBase before = kb;
  const ReadResult nvb_result =
      read_fuzzy_system_file(testing::stream_of("NEVRA 1.02\nSCALE 0\n"), kb, nullptr);
  EXPECT_EQ(nvb_result.reason, "line 2: SCALE: 0 below 1");
  // Calls the KNB reader directly, so nothing has to be recognised first. The text ends after the
  // name, which makes the minimum the first value missed.
  const ReadResult knb_result = read_knb_file(testing::stream_of("temp\n"), kb);
  EXPECT_EQ(knb_result.reason, "the file ends early: expected input slot 1 minimum");
  EXPECT_EQ(knb_result.format, FileFormat::knb);
  // Both refused reads used the same knowledge base, so one comparison covers the two.
  EXPECT_EQ(kb, before);
}

}  // namespace
}  // namespace nevra
