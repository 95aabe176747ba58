/*
 * Tests the surface verb with two inputs on the axes, which samples one output on a grid of 255 by
 * 255 scaled steps. The JSON form is checked first against direct calls of the inference code,
 * then serves as the reference for the CSV and text forms. Samples are kept in one flat vector,
 * row after row, so column x of row y is at y * 255 + x. The last test covers axes and held values
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>

#include "cli/run_cli.h"
#include "files/fuzzy_system_file.h"
#include "inference/inference.h"
#include "support/source_dir.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

using testing::run_cli;

// The greenhouse controller: 8 inputs, 4 outputs, 108 rules.
class Surface2DTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running on a knowledge base that was not
  // loaded.
  void SetUp() override {
    std::FILE* in = std::fopen(file_.c_str(), "r");
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(read_fuzzy_system_file(in, kb_, nullptr).ok);
  }

  // The sample evaluate_scaled gives at scaled inputs x (column input) and
  // y (row input), the others held at `held`'s crisp values.
  std::int16_t expected(const InferenceState& held, int column, int row, int output, int x,
                        int y) const {
    // Works on a copy, so the same held state serves every grid point.
    InferenceState st = held;
    for (int i = 0; i < kb_.num_inputs; ++i)
      st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb_.input_min(i), kb_.input_max(i));
    // Set after the loop, which has just filled these two entries from the crisp values. The axes
    // count in scaled steps, so x and y go in without conversion.
    st.scaled_inputs[column] = static_cast<std::int16_t>(x);
    st.scaled_inputs[row] = static_cast<std::int16_t>(y);
    evaluate_scaled(kb_, st);
    return st.scaled_outputs[output];
  }

  const std::string file_ = example_path("greenhouse.nvb");
  KnowledgeBase kb_;
};

// Every integer of `text` after `from`, in order.
std::vector<int> integers_after(const std::string& text, const std::string& from) {
  // A minus sign is skipped like any other character that is not a digit, so this suits only
  // values that are not negative.
  std::vector<int> values;
  std::size_t k = text.find(from);
  // A missing marker gives an empty list, which the callers' size checks then catch.
  if (k == std::string::npos) return values;
  for (k += from.size(); k < text.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) continue;
    std::size_t end = k;
    values.push_back(std::stoi(text.substr(k), &end));
    // stoi sets end to the number of characters it read, so k lands just past the number and the
    // loop's ++k steps over the separator. In "12,7", k goes from 0 to 2, then to 3, where 7 is
    // read.
    k += end;
  }
  return values;
}

TEST_F(Surface2DTest, EverySampleIsTheEvaluationAtThoseTwoInputs) {
  // Columns air_temp (0), rows humidity (1), output vent (1); wind and rain
  // held away from 0, where they change the vent.
  const auto run = run_cli({"surface", file_, "--input", "0", "--input2", "1", "--output", "1",
                            "--set", "5=25", "--set", "7=40", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.rfind("{\"input\":0, \"input2\":1, \"output\":1, \"samples\":[[", 0), 0u);
  const std::vector<int> samples = integers_after(run.out, "\"samples\":");
  ASSERT_EQ(samples.size(), 255u * 255u);
  // One bracket opens the whole array and one opens each row. The flat list of integers would not
  // show a wrong nesting.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '['), 1 + 255);

  InferenceState held;
  // These must repeat the two --set values given to the command above.
  held.crisp_inputs[5] = 25;
  held.crisp_inputs[7] = 40;
  int mismatches = 0, row_changes = 0;
  for (int y = 0; y < 255; ++y) {
    for (int x = 0; x < 255; ++x)
      if (samples[y * 255 + x] != expected(held, 0, 1, 1, x, y)) ++mismatches;
    // Compares row y with the row before it; for y = 2 that is samples 510 to 764 against 255 to
    // 509.
    if (y && !std::equal(&samples[y * 255], &samples[y * 255 + 255], &samples[(y - 1) * 255]))
      ++row_changes;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(row_changes, 5) << "the row input should change the output";
}

// The two-rule example with a second input, rain, that both rules need and
// that fades out over 20..100: nothing fires where x is high or it rains hard.
KnowledgeBase example_with_rain() {
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_inputs = 2;
  kb.set_input_name(1, "rain");
  kb.set_input_max(1, 100);
  kb.num_input_mfs[1] = 1;
  // Membership is full from 0 to 20 and falls to nothing at 100.
  const std::int16_t points[] = {0, 0, 20, 100};
  for (int k = 0; k < 4; ++k) kb.set_input_mf_point(1, 0, k, points[k]);
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = 2;
    // Position 1 is the second antecedent, so the example's own condition on x at position 0
    // stays.
    kb.set_rule_ant(r, 1, antecedent_code(1, 0));
  }
  // Comes after the new input's range and points are in place.
  rescale_knowledge_base(kb);
  return kb;
}

TEST_F(Surface2DTest, CsvAndTextCarryTheSameGrid) {
  const std::string dir = testing::make_temp_dir();
  const std::string file = dir + "/rain.nvb";
  const KnowledgeBase kb = example_with_rain();
  testing::write_file(file, fuzzy_system_file_text(kb));
  // Columns rain, rows x.
  const std::vector<std::string> args = {"surface",  file, "--input",  "1",
                                         "--input2", "0",  "--output", "0"};
  auto with = [&](const char* option) {
    auto all = args;
    // An empty option stands for the default text form and must not reach the program as an empty
    // argument.
    if (*option) all.push_back(option);
    return run_cli(all);
  };
  const auto json = with("--json");
  const auto csv = with("--csv");
  const auto text = with("");
  // All three runs are over, and removing the directory before the assertions cleans up even when
  // one of them ends the test.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(text.status, 0) << text.err;
  const std::vector<int> samples = integers_after(json.out, "\"samples\":");
  ASSERT_EQ(samples.size(), 255u * 255u);

  std::istringstream csv_lines(csv.out), text_lines(text.out);
  std::string line;
  int no_output = 0;
  for (int y = 0; y < 255; ++y) {
    ASSERT_TRUE(std::getline(csv_lines, line));
    // getline reports no empty field at the end of a line: "5," would give only "5". The added
    // comma turns it into "5,,", which gives "5" and the empty field.
    std::istringstream fields(line + ",");
    std::string field;
    for (int x = 0; x < 255; ++x) {
      ASSERT_TRUE(std::getline(fields, field, ',')) << "row " << y;
      const int sample = samples[y * 255 + x];
      EXPECT_EQ(field, sample == NO_OUTPUT ? "" : std::to_string(sample)) << x << "," << y;
      no_output += sample == NO_OUTPUT;

      // The text form has a line for each sample, with x running fastest, so it is read in step
      // with the CSV fields.
      ASSERT_TRUE(std::getline(text_lines, line));
      const std::string crisp = std::to_string(
          to_crisp(static_cast<std::int16_t>(sample), kb.output_min(0), kb.output_max(0)));
      EXPECT_EQ(line,
                std::to_string(x) + "\t" + std::to_string(y) + "\t" +
                    (sample == NO_OUTPUT ? "N/A\tN/A" : std::to_string(sample) + "\t" + crisp));
    }
    // Must fail here, as the added comma only closes the last field and does not start another.
    EXPECT_FALSE(std::getline(fields, field)) << "row " << y << " has more than 255 fields";
  }
  EXPECT_FALSE(std::getline(csv_lines, line));
  EXPECT_FALSE(std::getline(text_lines, line));
  // x = 35 (row 89) without rain: the example's 59; in the heaviest rain
  // both rules carry the same small weight. At x = 100 nothing fires.
  EXPECT_EQ(samples[89 * 255 + 0], 59);
  EXPECT_EQ(samples[89 * 255 + 254], 64);
  EXPECT_EQ(samples[254 * 255 + 0], NO_OUTPUT);
  // Shows that the empty CSV fields and the N/A lines were really compared.
  EXPECT_GT(no_output, 0);
}

TEST_F(Surface2DTest, RefusesWrongAxesAndHeldValues) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;  // the start of standard error
  };
  // Status 2 is for options that are wrong in themselves. Status 1 is for those that fail only
  // against the loaded file: with 8 inputs and 4 outputs counted from 0, input 8 and output 4 are
  // each one too high.
  const Case cases[] = {
      {{"--input", "2", "--input2", "2", "--output", "0"}, 2, "nevra-cli: --input and --input2"},
      {{"--input", "2", "--input2", "3", "--output", "0", "--set", "3=5"},
       2,
       "nevra-cli: --set 3=5"},
      {{"--input", "2", "--input2", "3", "--output", "0", "--set", "2=5"},
       2,
       "nevra-cli: --set 2=5"},
      {{"--input", "2", "--input2", "x", "--output", "0"}, 2, "nevra-cli: --input2 needs"},
      {{"--input", "2", "--output", "0", "--csv"}, 2, "nevra-cli: --csv needs --input2"},
      {{"--input", "2", "--input2", "3", "--output", "0", "--json", "--csv"},
       2,
       "nevra-cli: --json"},
      {{"--input", "2", "--input2", "8", "--output", "0"}, 1, "nevra-cli: "},
      {{"--input", "2", "--input2", "3", "--output", "4"}, 1, "nevra-cli: "},
      {{"--input", "2", "--input2", "3", "--output", "0", "--set", "4=2001"},
       1,
       "Input value out of range: input 4 co2 is 0 to 2000, 2001 given"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"surface", file_};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = run_cli(args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << run.err;
    EXPECT_EQ(run.out, "") << ::testing::PrintToString(c.args);
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace nevra
