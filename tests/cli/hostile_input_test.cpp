// nevra-cli on input meant to break it: what it prints is safe for a
// terminal, it stops in bounded memory, values are judged as values, and
// an output it cannot write is reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_cli.h"
#include "files/kb_fixtures.h"

namespace nevra {
namespace {

using testing::kRoomFanNvb;
using testing::run_cli;
using testing::run_cli_to;
using testing::write_file;

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::make_temp_dir(); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the fan knowledge base under the given name with the first occurrence of find replaced,
  // and returns the path. The text must contain find, otherwise replace throws. Passing the same
  // string twice gives a plain copy.
  std::string file_with(const std::string& name, const std::string& find,
                        const std::string& replace) {
    std::string text = kRoomFanNvb;
    text.replace(text.find(find), find.size(), replace);
    const std::string path = dir_ + "/" + name;
    write_file(path, text);
    return path;
  }

  std::string dir_;
};

bool has_raw_control(const std::string& text) {
  for (const char c : text) {
    // The cast matters where char is signed: a byte such as 0xb0 would be negative and count as a
    // control character. Newlines are allowed, since messages end with one.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return true;
  }
  return false;
}

TEST_F(HostileInput, PrintedNamesReasonsAndPathsAreEscaped) {
  // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
  // the escape. The byte 0xb0 alone is not valid UTF-8, yet the file is accepted and the byte is
  // escaped only when printed.
  const std::string latin1 = file_with("latin1.nvb", "temp degC",
                                       "temp\xb0 \xb0"
                                       "C");
  const auto check = run_cli({"check", latin1});
  EXPECT_EQ(check.status, 0);
  EXPECT_NE(check.out.find("input 0 temp\\xb0: 0 to 100 \\xb0C, 2 membership functions\n"),
            std::string::npos)
      << check.out;
  const auto eval = run_cli({"eval", latin1, "10"});
  EXPECT_NE(eval.out.find("input temp\\xb0: 10 \\xb0C\n"), std::string::npos) << eval.out;

  // The control bytes are both in the file name and in the contents, since the error message
  // quotes from both.
  const std::string escape = file_with("esc\x1b[2J.nvb", "SCALE\t1", "SCALE\t\x1b]0;owned\x07");
  for (const char* verb : {"check", "eval"}) {
    const auto run = run_cli({verb, escape});
    EXPECT_EQ(run.status, 1) << verb;
    EXPECT_EQ(run.err, "nevra-cli: " + dir_ +
                           "/esc\\x1b[2J.nvb: line 2: not a NEVRA knowledge base (it holds the "
                           "byte \\x1b)\n")
        << verb;
    EXPECT_FALSE(has_raw_control(run.err)) << verb;
  }
  const auto surface = run_cli({"surface", escape, "--input", "0", "--output", "0"});
  EXPECT_EQ(surface.status, 1);
  EXPECT_FALSE(has_raw_control(surface.err));
}

TEST_F(HostileInput, EndlessOrHugeInputStopsWithAReason) {
  // /dev/zero never ends, so only the size limit can stop the read.
  const auto zero = run_cli({"check", "/dev/zero"});
  EXPECT_EQ(zero.status, 1);
  EXPECT_EQ(zero.err, "nevra-cli: /dev/zero: not a NEVRA knowledge base: larger than 4 MB\n");
  const auto random = run_cli({"check", "/dev/urandom"});
  EXPECT_EQ(random.status, 1);
  // The bytes differ from run to run and so may the detail of the reason, so only the common part
  // is matched.
  EXPECT_NE(random.err.find("not a NEVRA knowledge base"), std::string::npos) << random.err;
}

TEST_F(HostileInput, ValuesThatLookLikeOptionsAreJudgedAsValues) {
  const std::string fan = file_with("fan.nvb", "temp", "temp");
  for (const char* value : {"-inf", "-nan", "-INF", "-2.5", "abc"}) {
    const auto run = run_cli({"eval", fan, value});
    // A leading minus does not make these options: they are rejected as values that are not
    // integers, and abc gets the same message.
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              std::string("nevra-cli: not an integer: ") + value);
  }
  // A negative integer is a valid value.
  EXPECT_EQ(run_cli({"eval", fan, "-5"}).status, 0);
  // The 30 characters run up to the u that begins the usage text, so the option's name has to end
  // the first line.
  EXPECT_EQ(run_cli({"eval", fan, "-x"}).err.substr(0, 30), "nevra-cli: unknown option -x\nu");
}

TEST_F(HostileInput, AFullStandardOutputIsReported) {
  const std::string fan = file_with("fan.nvb", "temp", "temp");
  const std::vector<std::vector<std::string>> commands = {
      {"--help"},
      {"--version"},
      {"check", fan},
      {"eval", fan, "10"},
      {"surface", fan, "--input", "0", "--output", "0"},
      {"generate", "nvb", fan},
  };
  for (const auto& args : commands) {
    // Standard output is sent to a device that refuses writes. A command must notice this even if
    // its own work succeeded, or a script would take cut-off output for a good result.
    const auto run = run_cli_to(args, "/dev/full");
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "nevra-cli: standard output: No space left on device\n") << args[0];
  }
}

// "-o /dev/stdout >> log": the log keeps its lines and gets the file.
TEST_F(HostileInput, AnOutputThatIsStandardOutputIsAppendedTo) {
  const std::string fan = file_with("fan.nvb", "temp", "temp");
  const std::string log = dir_ + "/log";
  write_file(log, "old line\n");
  for (const char* out : {"/dev/stdout", "/proc/self/fd/1"}) {
    // The last argument opens the log for appending, as >> does. Replacing the target or
    // truncating it would lose the old line.
    const auto run = run_cli_to({"generate", "nvb", fan, "-o", out}, log, true);
    EXPECT_EQ(run.status, 0) << out << run.err;
  }
  // Two copies after the old line, one for each name of standard output: the second run must not
  // overwrite the first.
  EXPECT_EQ(testing::read_file(log), "old line\n" + std::string(kRoomFanNvb) + kRoomFanNvb);
}

TEST_F(HostileInput, AnEndlessAlgorithmFileStopsWithAReasonAndWritesNothing) {
  const std::string fan = file_with("fan.nvb", "temp", "temp");
  // The algorithm file is endless but the knowledge base is good, so the failure comes after the
  // data could already have been written.
  const auto run = run_cli({"generate", "c", fan, "-o", dir_ + "/fan.c", "--alg", "/dev/zero"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: Fuzzy.alg file larger than 16 MB: not an algorithm file\nnevra-cli: " +
                         dir_ + "/fan.c: File too large\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/fan.c"));
  // Only fan.nvb is left, so no partly written temporary file remains either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
}  // namespace nevra
