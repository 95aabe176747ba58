/*
 * Runs the eval verb of the command line tool in its --csv mode and compares standard output,
 * standard error, the exit status and the files left behind. SetUp writes a knowledge base into a
 * fresh temporary directory but only names the log and the output, so each test decides whether
 * those two exist. Results go to standard output or, with -o, to a file. Expected error texts are
 * put together from the same path members that form the command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/run_cli.h"
#include "files/fuzzy_system_file.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

using testing::read_file;
using testing::run_cli;
using testing::write_file;

// The two-rule example (x in 0..100 mm -> y in V: x = 30 gives 17, x = 35
// gives 23, x = 0 gives 0, x = 100 gives no output) with a second input,
// rain (0..100), that both rules also need; its one term grades 255 over
// the whole range and 0 outside it.
class BatchReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir();
    KnowledgeBase kb = two_rule_example_kb();
    kb.num_inputs = 2;
    // Has to equal the rain column in the logs, because columns are matched by name.
    kb.set_input_name(1, "rain");
    kb.set_input_max(1, 100);
    kb.num_input_mfs[1] = 1;
    const std::int16_t points[] = {0, 0, 100, 100};
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(1, 0, k, points[k]);
    // Antecedent slot 1 of both rules points at input 1, term 0. That term grades 255 for every
    // rain value from 0 to 100, so y depends on x alone and the values listed above still hold.
    for (int r = 0; r < 2; ++r) {
      kb.num_rule_ants[r] = 2;
      kb.set_rule_ant(r, 1, antecedent_code(1, 0));
    }
    kb_ = dir_ + "/two.nvb";
    write_file(kb_, fuzzy_system_file_text(kb));
    in_ = dir_ + "/log.csv";
    out_ = dir_ + "/out.csv";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Replays `log` to standard output.
  testing::CliRun replay(const std::string& log) {
    write_file(in_, log);
    return run_cli({"eval", kb_, "--csv", in_});
  }

  std::string dir_, kb_, in_, out_;
};

TEST_F(BatchReplayTest, MatchesColumnsByNameAndPassesTheOthersThrough) {
  // Columns in any order, spaces around the names, quoted and multi-line
  // fields and CRLF endings kept as they stood.
  const auto run = replay(
      "time, rain ,\"note, quoted\",x\n"
      "1,0,\"a \"\"b\"\"\",30\r\n"
      "2,0,\"two\nlines\",35\n"
      "\n"
      "3,100,,100\n"
      "4,\"0\",c,100");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The header gains ",y" and a data row gains its value ahead of its own line ending, so the CRLF
  // stays last. The blank line passes through without a value, and the final row, which has no
  // newline, is not given one.
  EXPECT_EQ(run.out,
            "time, rain ,\"note, quoted\",x,y\n"
            "1,0,\"a \"\"b\"\"\",30,17\r\n"
            "2,0,\"two\nlines\",35,23\n"
            "\n"
            "3,100,,100,\n"  // x 100: nothing fires, the output is empty
            "4,\"0\",c,100,");
}

TEST_F(BatchReplayTest, RoundsHalfAwayFromZeroAndClampsAsEvalDoes) {
  struct Case {
    const char* x;
    const char* rain;
    const char* y;  // as eval gives it for the rounded, clamped inputs
  };
  // For example, 34.5 becomes 35 and gives 23, 30.49 becomes 30 and gives 17, and 99.5 becomes
  // 100, where nothing fires. -0.5 rounds to -1 and is clamped to 0. 1e300 is beyond any integer
  // type and still has to end at the upper limit.
  const Case cases[] = {
      {"30", "0", "17"},     {"29.5", "0", "17"},  {"30.49", "0", "17"},   {"34.5", "0", "23"},
      {"+35", "0", "23"},    {" 35 ", "0", "23"},  {"3.5e1", "0", "23"},   {"0.0", "0", "0"},
      {"-0.5", "0", "0"},    {"-1e9", "0", "0"},   {"-30000", "0", "0"},   {"99.5", "0", ""},
      {"150", "0", ""},      {"1e300", "0", ""},   {"30", "150", "17"},    {"30", "100.4", "17"},
      {"30", "1e300", "17"}, {"30", "-0.4", "17"}, {"30", "-1e300", "17"},
  };
  std::string log = "x,rain\n", expected = "x,rain,y\n";
  for (const Case& c : cases) {
    log += std::string(c.x) + "," + c.rain + "\n";
    // The input fields come back as they were written, signs and spaces included, not as the
    // rounded numbers. An empty y leaves the row ending in a comma.
    expected += std::string(c.x) + "," + c.rain + "," + c.y + "\n";
  }
  const auto run = replay(log);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  // The same numbers as the single evaluation.
  EXPECT_EQ(run_cli({"eval", kb_, "35", "0"}).out.substr(0, 13), "output y: 23 ");
}

TEST_F(BatchReplayTest, AMalformedRowLeavesTheOutputAsItWas) {
  struct Case {
    const char* log;
    const char* error;
  };
  const Case cases[] = {
      {"x,rain\n30,0\n30,abc\n", ":3: input rain: not a number: \"abc\"\n"},
      {"x,rain\n30,0\n,0\n", ":3: input x: no value\n"},
      {"x,rain\n30,0\n30\n", ":3: 1 field, the header has 2\n"},
      {"x,rain\n30,0,7\n", ":2: 3 fields, the header has 2\n"},
      {"x,rain\n30,nan\n", ":2: input rain: not a number: \"nan\"\n"},
      {"x,rain\n30,\x1b[2J\n", ":2: input rain: not a number: \"\\x1b[2J\"\n"},
      {"x,rain\n30,0x1F\n", ":2: input rain: not a number: \"0x1F\"\n"},
      {"x,rain\n30,\"0\"1\n", ":2: text after the closing quote of field 2\n"},
      {"x,rain\n30,0\n\"30,0\n31,0\n", ":3: quoted field not closed\n"},
      {"time,rain\n1,0\n", ":1: no column for input x\n"},
      {"time\n1\n", ":1: no column for input x, rain\n"},
      {"", ":1: no header row\n"},
  };
  for (const Case& c : cases) {
    write_file(in_, c.log);
    // Written again for each case, so a file damaged by one case cannot affect the next.
    write_file(out_, "old contents\n");
    const auto to_file = run_cli({"eval", kb_, "--csv", in_, "-o", out_});
    EXPECT_EQ(to_file.status, 1) << c.log;
    EXPECT_EQ(to_file.err, "nevra-cli: " + in_ + c.error) << c.log;
    EXPECT_EQ(read_file(out_), "old contents\n") << c.log;
    const auto to_stdout = run_cli({"eval", kb_, "--csv", in_});
    EXPECT_EQ(to_stdout.status, 1) << c.log;
    // Some logs have a good row ahead of the bad one, and that row must not appear either.
    EXPECT_EQ(to_stdout.out, "") << c.log;
  }
  // The three entries are two.nvb, log.csv and out.csv.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3)
      << "a temporary file was left beside OUT";
}

TEST_F(BatchReplayTest, WritesOutThroughAReplaceAndReadsStandardInput) {
  write_file(in_, "x,rain\n30,0\n");
  write_file(out_, "old contents\n");
  // The dash selects standard input, which is fed from in_.
  const auto run = run_cli({"eval", kb_, "--csv", "-", "-o", out_}, "", in_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(read_file(out_), "x,rain,y\n30,0,17\n");

  const auto missing = run_cli({"eval", kb_, "--csv", dir_ + "/none.csv", "-o", out_});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "nevra-cli: " + dir_ + "/none.csv: No such file or directory\n");
  // Still the result of the first run: an input that cannot be opened must not touch the output.
  EXPECT_EQ(read_file(out_), "x,rain,y\n30,0,17\n");
}

TEST_F(BatchReplayTest, CommandLineErrors) {
  write_file(in_, "x,rain\n30,0\n");
  // In turn: an input value beside --csv, --json beside --csv, -o without --csv, and -o without
  // its value.
  const std::vector<std::string> wrong[] = {
      {"eval", kb_, "--csv", in_, "30"},
      {"eval", kb_, "--csv", in_, "--json"},
      {"eval", kb_, "30", "-o", out_},
      {"eval", kb_, "--csv", in_, "-o"},
  };
  for (const auto& args : wrong) {
    const auto run = run_cli(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    // SetUp only names this path, so it could exist only if a rejected command had created it.
    EXPECT_FALSE(std::filesystem::exists(out_));
  }
}

// A million rows take no more memory than ten: the rows are streamed.
TEST_F(BatchReplayTest, AMillionRowsRunInConstantMemory) {
  const auto write_log = [&](int rows) {
    std::ofstream log(in_);
    log << "t,x,rain\n";
    // Odd rows get x = 30 and even rows x = 35, so the last row, 999999, expects 17.
    for (int t = 0; t < rows; ++t) log << t << ',' << (t % 2 ? "30" : "35") << ",0\n";
  };
  write_log(10);
  const auto small = run_cli({"eval", kb_, "--csv", in_, "-o", out_});
  // Fatal, because the memory figure of a failed run would be no baseline for the large one.
  ASSERT_EQ(small.status, 0) << small.err;
  write_log(1'000'000);
  const auto large = run_cli({"eval", kb_, "--csv", in_, "-o", out_});
  ASSERT_EQ(large.status, 0) << large.err;
  // The large log is about 11.9 MB, so a run that held all of it would exceed this 4 MB allowance.
  EXPECT_LT(large.max_rss_kb, small.max_rss_kb + 4096);
  // Each row grows by three bytes, ",17" or ",23", and the header by the two bytes of ",y".
  EXPECT_EQ(std::filesystem::file_size(out_), std::filesystem::file_size(in_) + 3 * 1'000'000 + 2);
  const std::string out = read_file(out_);
  // The text compared is 16 characters long. Its leading newline shows that the last row is
  // complete.
  EXPECT_EQ(out.substr(out.size() - 16), "\n999999,30,0,17\n");
}

}  // namespace
}  // namespace nevra
