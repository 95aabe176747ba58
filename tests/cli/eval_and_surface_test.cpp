/*
 * Tests eval, which computes one set of inputs, and surface, which sweeps one input over 255 steps
 * while the others are held, in both text and JSON form. The expected numbers come from an example
 * small enough to follow by hand, and they appear in two scales: the engine's 8-bit one and that
 * of the user's units. A scaled output of 1000 stands for no output, which the text form prints as
 * N/A.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/run_cli.h"
#include "files/fuzzy_system_file.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

using testing::run_cli;

// The engine's two-rule example, and a copy with a second input (rain,
// 0..100) that both rules also need, written as fuzzy system files.
class EvalSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir();
    example_ = dir_ + "/example.nvb";
    testing::write_file(example_, fuzzy_system_file_text(two_rule_example_kb()));
    // Built afresh, so the changes below do not reach the example file already written.
    KnowledgeBase two = two_rule_example_kb();
    two.num_inputs = 2;
    two.set_input_name(1, "rain");
    two.set_input_units(1, "pct");
    two.set_input_max(1, 100);
    two.num_input_mfs[1] = 1;
    two.set_input_mf_name(1, 0, "any");
    // With these four points the term is at full grade from 0 to 100, both ends included, so any
    // constant in range leaves the rule strengths to x.
    const std::int16_t points[] = {0, 0, 100, 100};
    for (int k = 0; k < 4; ++k) two.set_input_mf_point(1, 0, k, points[k]);
    for (int r = 0; r < 2; ++r) {
      two.num_rule_ants[r] = 2;
      two.set_rule_ant(r, 1, antecedent_code(1, 0));
    }
    two_inputs_ = dir_ + "/two.nvb";
    testing::write_file(two_inputs_, fuzzy_system_file_text(two));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_, example_, two_inputs_;
};

TEST_F(EvalSurfaceTest, EvalPrintsOutputsThenGrades) {
  const auto run = run_cli({"eval", example_, "30"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The grade is shown as a fraction with one decimal and then as its 8-bit value: 130 / 255 is
  // 0.51, printed as 0.5.
  EXPECT_EQ(run.out,
            "output y: 17 V\n"
            "input x: 30 mm\n"
            "  A: 1.0 (255)\n"
            "  B: 0.5 (130)\n");
}

TEST_F(EvalSurfaceTest, EvalClampsAndDefaultsItsInputs) {
  // The input line shows the clamped 100, not the 150 that was given.
  EXPECT_EQ(run_cli({"eval", example_, "150"}).out,  // clamped to 100: nothing fires
            "output y: N/A V\n"
            "input x: 100 mm\n"
            "  A: 0.0 (0)\n"
            "  B: 0.0 (0)\n");
  EXPECT_EQ(run_cli({"eval", example_}).out,  // x is 0, as at program start
            "output y: 0 V\n"
            "input x: 0 mm\n"
            "  A: 1.0 (255)\n"
            "  B: 0.0 (0)\n");
}

TEST_F(EvalSurfaceTest, EvalJson) {
  const auto run = run_cli({"eval", example_, "35", "--json"});
  EXPECT_EQ(run.status, 0);
  // Input 35 on a range of 100 scales to 35 * 255 / 100 = 89. The rule strengths equal the grades
  // because each rule has a single antecedent. On the way back, 59 * 100 / 255 gives 23.
  EXPECT_EQ(run.out,
            "{\"crisp_inputs\":[35], \"scaled_inputs\":[89], "
            "\"fuzzy_inputs\":[[219,190,0,0,0,0,0,0]], \"rule_strengths\":[219,190], "
            "\"fuzzy_outputs\":[[219,190,0,0,0,0,0,0]], \"scaled_outputs\":[59], "
            "\"crisp_outputs\":[23]}\n");
  // At x = 100 no rule fires. JSON keeps the marker 1000 and converts it like any other value,
  // 1000 * 100 / 255 = 392, so a reader has to test the scaled output to detect the case.
  const std::string none = run_cli({"eval", example_, "100", "--json"}).out;
  EXPECT_NE(none.find("\"scaled_outputs\":[1000], \"crisp_outputs\":[392]}"), std::string::npos)
      << none;
}

TEST_F(EvalSurfaceTest, SurfaceLines) {
  const auto run = run_cli({"surface", example_, "--input", "0", "--output", "0"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  // Fatal, because the checks below index up to 254.
  ASSERT_EQ(all.size(), 255u);
  EXPECT_EQ(all[0], "0\t0\t0");
  // The columns are step, scaled output and output in units. x = 30 lies at 30 * 255 / 100 = 76.5,
  // step 77, and the 17 agrees with eval.
  EXPECT_EQ(all[77], "77\t43\t17");
  EXPECT_EQ(all[203], "203\t128\t50");
  // Step 204 is x = 80. From there on no rule fires.
  EXPECT_EQ(all[204], "204\tN/A\tN/A");
  EXPECT_EQ(all[254], "254\tN/A\tN/A");
}

TEST_F(EvalSurfaceTest, SurfaceJson) {
  const auto run = run_cli({"surface", example_, "--input", "0", "--output", "0", "--json"});
  EXPECT_EQ(run.status, 0);
  const std::string prefix = "{\"input\":0, \"output\":0, \"samples\":[0,";
  ASSERT_EQ(run.out.compare(0, prefix.size(), prefix), 0) << run.out;
  // The same change as between steps 203 and 204 of the text form: the last output, then the
  // marker for none.
  const std::string tail = ",128,1000,";
  EXPECT_NE(run.out.find(tail), std::string::npos);
  EXPECT_EQ(run.out.substr(run.out.size() - 8), ",1000]}\n");
  // Two commas separate the three members and 254 separate the 255 samples.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), ','), 2 + 254);
}

TEST_F(EvalSurfaceTest, SurfaceHoldsTheOtherInputs) {
  // rain at 0 grades "any" 255: input 0 alone decides, as in the example.
  const auto held =
      run_cli({"surface", two_inputs_, "--input", "0", "--output", "0", "--set", "1=0", "--json"});
  EXPECT_EQ(held.status, 0);
  // The JSON names only the input and output indexes and the samples, so the outputs of two
  // different knowledge bases can be compared as a whole.
  EXPECT_EQ(held.out,
            run_cli({"surface", example_, "--input", "0", "--output", "0", "--json"}).out);
  // Swept over rain with x held at 30, every sample is the output at x = 30.
  const auto swept =
      run_cli({"surface", two_inputs_, "--input", "1", "--output", "0", "--set", "0=30"});
  EXPECT_EQ(swept.status, 0);
  // The last step has the values that step 77 has when x itself is swept. The newline in front
  // keeps 254 from matching inside a longer number.
  EXPECT_NE(swept.out.find("\n254\t43\t17\n"), std::string::npos) << swept.out;
}

TEST_F(EvalSurfaceTest, SurfaceRefusesAConstantOutOfRange) {
  const auto run =
      run_cli({"surface", two_inputs_, "--input", "0", "--output", "0", "--set", "1=101"});
  // A constant out of range is refused, whereas eval clamps its inputs. The status is 1 because
  // the range is known only once the file has been read.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Input value out of range: input 1 rain is 0 to 100, 101 given\n");
}

TEST_F(EvalSurfaceTest, ExitStatuses) {
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::string none = dir_ + "/none.nvb";
  // Status 2 is for a command line wrong in itself, such as a malformed number, a missing option
  // or a constant for the swept input ("0=5" with --input 0). Status 1 is for what only the file
  // can show, such as an index it does not have.
  const Case cases[] = {
      {{"eval"}, 2},
      {{"eval", example_, "3x"}, 2},
      {{"eval", example_, "--csv"}, 2},
      {{"eval", example_, "1", "2"}, 1},  // more values than inputs
      {{"eval", none}, 1},
      {{"surface", example_, "--output", "0"}, 2},
      {{"surface", example_, "--input", "0"}, 2},
      {{"surface", example_, "--input", "x", "--output", "0"}, 2},
      {{"surface", example_, "--input", "0", "--output", "0", "--set", "1"}, 2},
      {{"surface", two_inputs_, "--input", "0", "--output", "0", "--set", "0=5"}, 2},
      {{"surface", example_, "--input", "1", "--output", "0"}, 1},  // no such input
      {{"surface", example_, "--input", "0", "--output", "1"}, 1},
      {{"surface", two_inputs_, "--input", "0", "--output", "0", "--set", "2=5"}, 1},
      {{"surface", none, "--input", "0", "--output", "0"}, 1},
  };
  for (const auto& c : cases) {
    const auto run = run_cli(c.args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << run.err;
    EXPECT_EQ(run.out, "") << ::testing::PrintToString(c.args);
    // The usage text is required only for command line errors.
    if (c.status == 2) {
      EXPECT_NE(run.err.find("usage:"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace nevra
