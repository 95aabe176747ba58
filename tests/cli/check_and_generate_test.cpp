/*
 * Tests the check and generate verbs, the help and version texts and the handling of wrong command
 * lines by running the tool and comparing its output. Each test starts from a small fan knowledge
 * base written to its own temporary directory, and some overwrite that file to make it malformed.
 * Generated text is compared with what the library's writer functions return for the same
 * knowledge base. Exit status 0 means success, 1 a file that could not be read, parsed or written,
 * and 2 a wrong command line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_cli.h"
#include "files/fuzzy_system_file.h"
#include "files/kb_fixtures.h"
#include "files/knb_file.h"
#include "files/print_file.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

using testing::kRoomFanNvb;
using testing::read_file;
using testing::run_cli;
using testing::write_file;

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir();
    fan_ = dir_ + "/fan.nvb";
    // This text is also the expected output of generate nvb, so it has to be exactly what the
    // writer produces, down to the number format.
    write_file(fan_, kRoomFanNvb);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_, fan_;
};

TEST_F(CliTest, CheckSummarisesAKnowledgeBase) {
  const auto run = run_cli({"check", fan_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, fan_ +
                         ": 1 input, 1 output, 2 rules, SCALE 1\n"
                         "input 0 temp: 0 to 100 degC, 2 membership functions\n"
                         "output 0 fan: 0 to 100 pct, 2 membership functions\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, CheckReportsAMalformedFileOnOneLine) {
  std::string text = kRoomFanNvb;
  // Replaces the first match only; 9 is the length of "20.000000". If the fixture no longer held
  // that number, find would return npos and replace would throw.
  text.replace(text.find("20.000000"), 9, "x");
  write_file(fan_, text);
  const auto run = run_cli({"check", fan_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // The parser counts inputs, membership functions and points from 1, while the summary printed by
  // check numbers inputs and outputs from 0.
  EXPECT_EQ(run.err, "nevra-cli: " + fan_ +
                         ": line 14: input 1 membership function 1 point 3: expected a number, "
                         "found \"x\"\n");
}

TEST_F(CliTest, CheckReportsAFileThatCannotBeOpenedOrRead) {
  const auto missing = run_cli({"check", dir_ + "/none.nvb"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "nevra-cli: " + dir_ + "/none.nvb: No such file or directory\n");
  // On Linux a directory can be opened for reading and fails only at the first read, so this takes
  // a different path from the missing file and has its own message.
  const auto directory = run_cli({"check", dir_});
  EXPECT_EQ(directory.status, 1);
  EXPECT_EQ(directory.err, "nevra-cli: " + dir_ + ": the file could not be read: Is a directory\n");
}

TEST_F(CliTest, WrongCommandLinesExitTwoWithAUsageLine) {
  // Status 2 rather than 1 for names such as a.nvb shows that the arguments are judged before a
  // file is opened. The cases cover a missing or unknown verb, too few or too many files, an
  // option of another verb, an unknown target and -o without a value.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"check"},
      {"check", "a.nvb", "b.nvb"},
      {"check", "--json", "a.nvb"},
      {"generate", "nvb"},
      {"generate", "asm", "a.nvb"},
      {"generate", "nvb", "a.nvb", "-o"},
      {"generate", "nvb", "a.nvb", "extra"},
      {"generate", "nvb", "a.nvb", "--out", "x"},
  };
  for (const auto& args : cases) {
    const auto run = run_cli(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(CliTest, HelpAndVersion) {
  const auto help = run_cli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("nevra-cli generate TARGET FILE [-o OUT] [--alg PATH]\n"),
            std::string::npos);
  // Matches only the start of the target list, so further targets may follow these three.
  EXPECT_NE(help.out.find("TARGET is one of: nvb knb print"), std::string::npos);
  const auto version = run_cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "nevra-cli 1.02\n");
}

// --help names the pages that describe the formats FILE may have; they are
// there in docs/.
TEST_F(CliTest, HelpNamesTheFormatPages) {
  const auto help = run_cli({"--help"});
  for (const char* page : {"fuzzy-system-file.md", "knb-file.md"}) {
    EXPECT_NE(help.out.find(page), std::string::npos) << page;
    // Renaming a page in docs/ without changing the help text fails here.
    EXPECT_TRUE(std::filesystem::exists(source_dir() + "/docs/" + page)) << page;
  }
}

// What generate writes is byte for byte what the GUI's writers write for
// the knowledge base read from the same file.
TEST_F(CliTest, GenerateWritesWhatTheWritersWrite) {
  KnowledgeBase kb;
  ASSERT_TRUE(read_fuzzy_system_file(std::fopen(fan_.c_str(), "r"), kb, nullptr).ok);
  // The expected texts come from the writers themselves, so a change of format does not need new
  // literals here. Only the agreement between tool and library is checked.
  const std::pair<const char*, std::string> targets[] = {{"nvb", fuzzy_system_file_text(kb)},
                                                         {"knb", knb_file_text(kb)},
                                                         {"print", print_file_text(kb)}};
  for (const auto& [target, expected] : targets) {
    const auto to_stdout = run_cli({"generate", target, fan_});
    EXPECT_EQ(to_stdout.status, 0) << target;
    EXPECT_EQ(to_stdout.out, expected) << target;
    EXPECT_EQ(to_stdout.err, "");
    // Each target gets its own output file, so a match cannot come from the file of an earlier
    // target.
    const std::string out = dir_ + "/out." + target;
    const auto to_file = run_cli({"generate", target, fan_, "-o", out});
    EXPECT_EQ(to_file.status, 0) << target;
    EXPECT_EQ(to_file.out, "");
    EXPECT_EQ(read_file(out), expected) << target;
  }
  // "-o -" means standard output. The comparison with the fixture also shows that reading and
  // writing this file gives back the same bytes.
  EXPECT_EQ(run_cli({"generate", "nvb", fan_, "-o", "-"}).out, kRoomFanNvb);
}

TEST_F(CliTest, GenerateReadsKnbFilesToo) {
  ASSERT_EQ(run_cli({"generate", "knb", fan_, "-o", dir_ + "/fan.knb"}).status, 0);
  // No option names the input format; the reader has to recognise it. Going from nvb to knb and
  // back must lose nothing of this knowledge base.
  const auto run = run_cli({"generate", "nvb", dir_ + "/fan.knb"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kRoomFanNvb);
}

TEST_F(CliTest, AMalformedFileWritesNothing) {
  const std::string out = dir_ + "/keep.nvb";
  write_file(out, "precious");
  write_file(fan_, "NEVRA 1.02\nSCALE 0\n");
  const auto run = run_cli({"generate", "nvb", fan_, "-o", out});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "nevra-cli: " + fan_ + ": line 2: SCALE: 0 below 1\n");
  // The output already existed, and a failed read of the input must leave its contents alone.
  EXPECT_EQ(read_file(out), "precious");
}

TEST_F(CliTest, AFailedWriteExitsOneAndLeavesNoTemporaryFile) {
  // /dev/full can be opened, but writes to it fail for lack of space, so the error arises while
  // writing and not while opening.
  const auto full = run_cli({"generate", "nvb", fan_, "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "nevra-cli: /dev/full: No space left on device\n");

  const std::string missing = dir_ + "/no/such/dir/out.nvb";
  const auto run = run_cli({"generate", "nvb", fan_, "-o", missing});
  EXPECT_EQ(run.status, 1);
  // The message gives the path the user asked for, not the name of a temporary file.
  EXPECT_EQ(run.err, "nevra-cli: " + missing + ": No such file or directory\n");
  // Only fan.nvb may remain.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(CliTest, AnOutputIsReplacedWhole) {
  const std::string out = dir_ + "/fan.knb";
  // Long old contents: if a shorter text were written over them without truncation, a tail of x
  // characters would remain.
  write_file(out, std::string(100000, 'x'));
  ASSERT_EQ(run_cli({"generate", "knb", fan_, "-o", out}).status, 0);
  KnowledgeBase kb;
  ASSERT_TRUE(read_fuzzy_system_file(std::fopen(fan_.c_str(), "r"), kb, nullptr).ok);
  EXPECT_EQ(read_file(out), knb_file_text(kb));
  // Just fan.nvb and fan.knb, with no temporary file beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

}  // namespace
}  // namespace nevra
