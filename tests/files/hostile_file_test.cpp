// Files that are not knowledge bases, or were made to break the readers:
// each is refused with a reason that is safe to show, within bounded
// memory, and leaves the knowledge base as it was; what the writers write
// reads back.
#include <gtest/gtest.h>

#include <cerrno>

#include "files/escaped_text.h"
#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "files/knb_file.h"
#include "files/knowledge_base_text.h"

namespace nevra {
namespace {

using testing::kRoomFanNvb;
using testing::room_fan;

// Swaps the first occurrence only. When the fixture no longer holds `find`, the expectation names
// the missing text and replace() then throws for the position npos, so a case cannot run on an
// unedited file.
std::string replaced(std::string text, const std::string& find, const std::string& by) {
  const std::size_t at = text.find(find);
  EXPECT_NE(at, std::string::npos) << find;
  return text.replace(at, find.size(), by);
}

// `text` is a std::string because some cases hold NUL bytes, which a C string would end at.
// `reason` is compared whole, line number included.
struct Refused {
  const char* what;
  std::string text;
  std::string reason;
};

TEST(HostileFile, BytesThatNoTextHoldsAreRefusedAsNotAKnowledgeBase) {
  const std::string knb = knb_file_text(room_fan());
  const Refused cases[] = {
      {"a program",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "line 1: not a NEVRA knowledge base (it holds the byte \\x7f)"},
      {"NUL as a name", replaced(kRoomFanNvb, "temp degC", std::string("\0 degC", 6)),
       "line 12: not a NEVRA knowledge base (it holds the byte \\x00)"},
      {"NUL in a name", replaced(kRoomFanNvb, "temp degC", std::string("te\0mp degC", 10)),
       "line 12: not a NEVRA knowledge base (it holds the byte \\x00)"},
      {"NUL in a KNB name", replaced(knb, "cold\n", std::string("co\0ld\n", 6)),
       "line 5: not a NEVRA knowledge base (it holds the byte \\x00)"},
      {"an escape sequence", replaced(kRoomFanNvb, "SCALE\t1", "SCALE\t\x1b]0;owned\x07"),
       "line 2: not a NEVRA knowledge base (it holds the byte \\x1b)"},
      {"a form feed", replaced(knb, "fan\n", "fan\f\n"),
       "line 353: not a NEVRA knowledge base (it holds the byte \\x0c)"},
      {"an end-of-file mark before the end", replaced(kRoomFanNvb, "RULES\n", "RULES\x1a\n"),
       "line 23: not a NEVRA knowledge base (it holds the byte \\x1a)"},
      {"a file too large", kRoomFanNvb + std::string(kMaxKnowledgeBaseBytes, ' '),
       "not a NEVRA knowledge base: larger than 4 MB"},
  };
  // The name in slot 3 lies beyond the one input in use, so the starting point differs from a
  // plain room_fan().
  KnowledgeBase before = room_fan();
  before.set_input_name(3, "kept");
  before.modified = 1;
  for (const Refused& c : cases) {
    // One copy serves both readers, and the single comparison after them covers both.
    KnowledgeBase kb = before;
    const ReadResult nvb = read_fuzzy_system_text(c.text, kb, nullptr);
    EXPECT_FALSE(nvb.ok) << c.what;
    EXPECT_EQ(nvb.reason, c.reason) << c.what;
    // The KNB reader gives the same reason even for text in the other format: the forbidden byte
    // is reported ahead of any complaint about the contents.
    const ReadResult as_knb = read_knb_text(c.text, kb);
    EXPECT_EQ(as_knb.reason, c.reason) << c.what;
    EXPECT_EQ(kb, before) << c.what;
  }
}

// Tabs, carriage returns (a file saved on DOS) and end-of-file marks at
// the very end are text; a byte-order mark before the first word is not
// part of it.
TEST(HostileFile, TextFromOtherEditorsReadsAsThePlainFile) {
  KnowledgeBase plain;
  ASSERT_TRUE(read_fuzzy_system_text(kRoomFanNvb, plain, nullptr).ok);
  std::string dos;
  for (const char c : std::string(kRoomFanNvb))
    dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The expected values come from reading the plain texts, not from room_fan(), because reading
  // KNB also rescales what it loads.
  const std::string knb = knb_file_text(room_fan());
  KnowledgeBase plain_knb;
  ASSERT_TRUE(read_knb_text(knb, plain_knb).ok);

  // In the last case one mark follows a blank line and a space and another follows the next line
  // end, so a mark is skipped wherever only white space and marks came before it.
  const struct {
    const char* what;
    std::string text;
    FileFormat format;
  } cases[] = {
      {"line ends of DOS", dos, FileFormat::fuzzy_system},
      {"end-of-file marks", dos + "\x1a\x1a", FileFormat::fuzzy_system},
      {"a byte-order mark", "\xEF\xBB\xBF" + std::string(kRoomFanNvb), FileFormat::fuzzy_system},
      {"a byte-order mark on KNB", "\xEF\xBB\xBF" + knb, FileFormat::knb},
      {"byte-order marks after blank lines", "\r\n \xEF\xBB\xBF\n\xEF\xBB\xBF" + knb,
       FileFormat::knb},
  };
  for (const auto& c : cases) {
    KnowledgeBase kb;
    // This reader takes either format and tells in result.format which one it found.
    const ReadResult result = read_fuzzy_system_text(c.text, kb, nullptr);
    ASSERT_TRUE(result.ok) << c.what << ": " << result.reason;
    EXPECT_EQ(result.format, c.format) << c.what;
    EXPECT_EQ(kb, c.format == FileFormat::knb ? plain_knb : plain) << c.what;
  }
  KnowledgeBase kb;
  EXPECT_TRUE(read_knb_text("\xEF\xBB\xBF" + knb, kb).ok);
  EXPECT_EQ(kb, plain_knb);
  // The blank lines still count.
  EXPECT_EQ(read_knb_text("\n\xEF\xBB\xBF"
                          "temp\n0\n70000\n",
                          kb)
                .reason,
            "line 4: input slot 1 maximum: \"70000\" does not fit 16 bits");
}

TEST(HostileFile, ReasonsShowBytesThatAreNotTextEscaped) {
  // The byte b0 passes the check for forbidden bytes, so the refusal comes from the number: the
  // token starts with 20 but must be a number to its end.
  const std::string latin1 = replaced(kRoomFanNvb, "20.000000", "20\xb0");
  KnowledgeBase kb;
  EXPECT_EQ(read_fuzzy_system_text(latin1, kb, nullptr).reason,
            "line 14: input 1 membership function 1 point 3: expected a number, found "
            "\"20\\xb0\"");
  // A long token is shortened before a whole character, not inside it.
  const std::string long_name = replaced(
      kRoomFanNvb, "temp degC", std::string(23, 'n') + "\xc3\xa9" + std::string(20, 'n') + " degC");
  // The name has 23 + 2 + 20 = 45 bytes. A token is shown up to 24 bytes, but the 24th is the
  // first half of the two-byte character, so the cut falls after 23.
  EXPECT_EQ(read_fuzzy_system_text(long_name, kb, nullptr).reason,
            "line 12: input 1 name: \"nnnnnnnnnnnnnnnnnnnnnnn...\" longer than 39 characters");
}

TEST(HostileFile, EscapingShowsControlsAndInvalidBytesOnly) {
  const struct {
    // Literals are split after some escapes because \x takes every hex digit that follows: "\xb0C"
    // would be one escape. The C1 control c2 9b is valid UTF-8 and is still escaped, while a
    // backslash passes unchanged.
    std::string text, shown;
  } cases[] = {
      {"plain text, 20 \xc2\xb0"
       "C \xe2\x82\xac \xf0\x9f\x98\x80",
       "plain text, 20 \xc2\xb0"
       "C \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
      {"tab\tline\r\n", "tab\\x09line\\x0d\\x0a"},
      {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
      {"c1 \xc2\x9b"
       "2J",
       "c1 \\xc2\\x9b2J"},
      {"latin-1 \xb0"
       "C",
       "latin-1 \\xb0C"},
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"back\\slash \\x41", "back\\slash \\x41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escaped_text(c.text), c.shown) << c.shown;
    // Escaped output holds nothing that needs escaping again, which works only because backslashes
    // are not doubled.
    EXPECT_EQ(escaped_text(escaped_text(c.text)), c.shown) << "escaping twice: " << c.shown;
  }
}

TEST(HostileFile, TheMostNegativeRuleCodeIsRefusedByItsValue) {
  const std::string text =
      replaced(knb_file_text(room_fan()), "0\n80\n8\n88\nff\n", "-80000000\n80\nff\n");
  KnowledgeBase kb;
  EXPECT_EQ(read_knb_text(text, kb).reason,
            "line 433: rule 1: code -0x80000000 is not an antecedent code");
}

// A KNB file begins with the first input's name; one that begins with the
// product word must still read back as the KNB file it is, and a fuzzy
// system file whose version is a whole number still reads as one.
TEST(HostileFile, AFirstInputNamedLikeTheProductWordReadsBackFromKnb) {
  for (const char* name : {"NEVRA", "NEVRAtemp", "NEVRA1.02"}) {
    KnowledgeBase kb = room_fan();
    kb.set_input_name(0, name);
    KnowledgeBase back;
    const ReadResult result = read_fuzzy_system_text(knb_file_text(kb), back, nullptr);
    ASSERT_TRUE(result.ok) << name << ": " << result.reason;
    EXPECT_EQ(result.format, FileFormat::knb) << name;
    EXPECT_STREQ(back.input_name(0), name);
    // Compares the written slots, since a knowledge base that was read has also been rescaled and
    // room_fan() has not.
    EXPECT_EQ(knb_file_text(back), knb_file_text(kb)) << name;
  }
  KnowledgeBase kb;
  // A word followed by a whole number is also how a KNB file starts, with a name and its minimum,
  // so this header comes closest to being taken for one.
  const ReadResult whole_version =
      read_fuzzy_system_text(replaced(kRoomFanNvb, "NEVRA\t1.02", "NEVRA\t1"), kb, nullptr);
  EXPECT_TRUE(whole_version.ok) << whole_version.reason;
  EXPECT_EQ(whole_version.format, FileFormat::fuzzy_system);
}

// An endless stream (a device like /dev/zero) is read only up to the
// limit and one byte more.
TEST(HostileFile, ReadingStopsAtTheSizeLimit) {
  struct Endless {
    std::size_t served = 0;
  } endless;
  cookie_io_functions_t io = {};
  // Never reports an end of file. The lambda captures nothing so that it converts to the C
  // function pointer; its state travels in the cookie.
  io.read = [](void* cookie, char* data, std::size_t size) -> ssize_t {
    static_cast<Endless*>(cookie)->served += size;
    std::fill(data, data + size, ' ');
    return static_cast<ssize_t>(size);
  };
  std::string text;
  const auto reason = read_knowledge_base_bytes(::fopencookie(&endless, "r", io), text);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "not a NEVRA knowledge base: larger than 4 MB");
  // The one extra byte is what tells a file over the limit from one that just reaches it.
  EXPECT_EQ(text.size(), kMaxKnowledgeBaseBytes + 1);
  // The stream's buffer may fetch more than the reader takes, hence the slack of 1 MiB.
  EXPECT_LT(endless.served, kMaxKnowledgeBaseBytes + (1 << 20));

  KnowledgeBase kb = room_fan();
  // The device yields NUL bytes, yet the size is the reason given, so the limit is checked before
  // the bytes.
  const ReadResult result = read_knb_file(std::fopen("/dev/zero", "r"), kb);
  EXPECT_EQ(result.reason, "not a NEVRA knowledge base: larger than 4 MB");
  EXPECT_EQ(kb, room_fan());
}

}  // namespace
}  // namespace nevra
