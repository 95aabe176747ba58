// Generated C with the companion Fuzzy.h and Fuzzy.alg must compile as
// strict C89 and compute what the engine computes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "codegen/ansi_c_generator.h"
#include "codegen/codegen_fixtures.h"
#include "inference/inference.h"
#include "kb/scaled_domain.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

// Reads one line of input values per evaluation; prints, per output, its
// scaled and its crisp value.
constexpr const char* kDriver = R"(#include <stdio.h>
#include "Fuzzy.h"

int main(void)
{
  float inputs[FUZZY_MAX_INPUTS];
  int i, o;
  for (;;) {
    for (i = 0; i < num_inputs; i++)
      if (scanf("%f", &inputs[i]) != 1) return 0;
    fuzzy_evaluate(inputs);
    for (o = 0; o < num_outputs; o++)
      printf("%d %.6f ", fuzzy_scaled_outputs[o], crisp_outputs[o]);
    printf("\n");
  }
}
)";

struct Evaluation {
  int scaled;
  double crisp;
};

class CompanionC : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("gcc --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gcc is not installed";
    dir_ = temp_dir_.path();
    ASSERT_TRUE(testing::write_file(dir_ + "/driver.c", kDriver));
  }

  // Generates Fuzzy.c for kb and builds it with the driver; false (with the
  // compiler's messages in a failure) when it does not compile cleanly.
  bool build(const KnowledgeBase& kb, const std::string& defines = "") {
    std::FILE* out = std::fopen((dir_ + "/Fuzzy.c").c_str(), "w");
    if (out == nullptr) return false;
    const AnsiCResult result = write_ansi_c(out, kb, source_dir() + "/examples/c/Fuzzy.alg");
    EXPECT_TRUE(result.alg_found);
    EXPECT_EQ(result.status, 0);
    const std::string command =
        "cd '" + dir_ + "' && gcc -std=c89 -pedantic -Wall -Wextra -Werror " + defines + " -I'" +
        source_dir() + "/examples/c' Fuzzy.c driver.c " + "-o fuzzy > compile.log 2>&1";
    if (std::system(command.c_str()) == 0) return true;
    std::ifstream log(dir_ + "/compile.log");
    std::stringstream text;
    text << log.rdbuf();
    ADD_FAILURE() << "Fuzzy.c does not compile:\n" << text.str();
    return false;
  }

  // Runs the program for each input vector; one row of outputs each.
  std::vector<std::vector<Evaluation>> run(const std::vector<std::vector<double>>& inputs,
                                           int num_outputs) {
    std::ofstream in(dir_ + "/inputs.txt");
    in.precision(9);
    for (const auto& x : inputs) {
      for (double v : x) in << v << ' ';
      in << '\n';
    }
    in.close();
    std::system(("cd '" + dir_ + "' && ./fuzzy < inputs.txt > outputs.txt").c_str());
    std::ifstream out(dir_ + "/outputs.txt");
    std::vector<std::vector<Evaluation>> rows;
    for (std::size_t n = 0; n < inputs.size(); ++n) {
      std::vector<Evaluation> row(num_outputs);
      for (Evaluation& e : row) out >> e.scaled >> e.crisp;
      if (!out) break;
      rows.push_back(row);
    }
    return rows;
  }

  void expect_same_as_engine(const KnowledgeBase& kb, unsigned seed);

  testing::TempDir temp_dir_;
  std::string dir_;
};

// Input vectors in stored units: each input's ends, then random values
// inside the ranges, a few beyond them (the program clamps, as eval does).
std::vector<std::vector<int>> input_grid(const KnowledgeBase& kb, unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<std::vector<int>> grid;
  for (int end = 0; end < 2; ++end) {
    std::vector<int> x;
    for (int i = 0; i < kb.num_inputs; ++i) x.push_back(end ? kb.input_max(i) : kb.input_min(i));
    grid.push_back(x);
  }
  for (int n = 0; n < count; ++n) {
    std::vector<int> x;
    for (int i = 0; i < kb.num_inputs; ++i) {
      const int slack = n % 20 == 0 ? 30 : 0;
      x.push_back(std::uniform_int_distribution<int>(kb.input_min(i) - slack,
                                                     kb.input_max(i) + slack)(rng));
    }
    grid.push_back(x);
  }
  return grid;
}

InferenceState engine(const KnowledgeBase& kb, const std::vector<int>& x) {
  InferenceState st;
  for (int i = 0; i < kb.num_inputs; ++i)
    st.crisp_inputs[i] =
        static_cast<std::int16_t>(std::clamp<int>(x[i], kb.input_min(i), kb.input_max(i)));
  evaluate_crisp(kb, st);
  return st;
}

void CompanionC::expect_same_as_engine(const KnowledgeBase& kb, unsigned seed) {
  const std::vector<std::vector<int>> grid = input_grid(kb, seed, 400);
  std::vector<std::vector<double>> inputs;
  for (const auto& x : grid) inputs.emplace_back(x.begin(), x.end());
  const auto rows = run(inputs, kb.num_outputs);
  ASSERT_EQ(rows.size(), grid.size());
  for (std::size_t n = 0; n < grid.size(); ++n) {
    const InferenceState st = engine(kb, grid[n]);
    for (int o = 0; o < kb.num_outputs; ++o) {
      ASSERT_EQ(rows[n][o].scaled, st.scaled_outputs[o]) << "vector " << n << " output " << o;
      ASSERT_EQ(rows[n][o].crisp, st.crisp_outputs[o]) << "vector " << n << " output " << o;
    }
  }
}

TEST_F(CompanionC, ExampleComputesWhatTheEngineComputes) {
  const KnowledgeBase kb = testing::temperature_fan_kb();
  ASSERT_TRUE(build(kb));
  std::vector<std::vector<double>> inputs;
  for (int x = -5; x <= 260; ++x) inputs.push_back({static_cast<double>(x)});
  const auto rows = run(inputs, 1);
  ASSERT_EQ(rows.size(), inputs.size());
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    const InferenceState st = engine(kb, {static_cast<int>(inputs[n][0])});
    EXPECT_EQ(rows[n][0].scaled, st.scaled_outputs[0]) << inputs[n][0];
    EXPECT_EQ(rows[n][0].crisp, st.crisp_outputs[0]) << inputs[n][0];
  }
}

TEST_F(CompanionC, ExamplesComputeWhatTheEngineComputes) {
  for (const char* file : testing::kExampleFiles) {
    SCOPED_TRACE(file);
    KnowledgeBase kb;
    ASSERT_TRUE(testing::read_example(file, kb));
    ASSERT_TRUE(build(kb));
    expect_same_as_engine(kb, 17);
  }
}

TEST_F(CompanionC, RandomKnowledgeBasesComputeWhatTheEngineComputes) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const KnowledgeBase kb = testing::random_kb(seed, 60);
    ASSERT_TRUE(build(kb));
    expect_same_as_engine(kb, seed);
  }
}

// A rule without antecedents (possible in a file read from disk) fires at
// full strength; one without consequents drives nothing.
TEST_F(CompanionC, RulesWithEmptyTermListsEvaluateAsInTheEngine) {
  KnowledgeBase kb = testing::temperature_fan_kb();
  kb.num_rules = 4;
  kb.num_rule_ants[2] = 0;
  kb.num_rule_cons[2] = 1;
  kb.set_rule_con(2, 0, consequent_code(0, 1));
  kb.num_rule_ants[3] = 1;
  kb.set_rule_ant(3, 0, antecedent_code(0, 0));
  kb.num_rule_cons[3] = 0;
  ASSERT_TRUE(build(kb));
  expect_same_as_engine(kb, 3);
}

// Ranges where rounding each step to single precision changes the result:
// in 0..14, 7 scales to 127 (single(255 / 14) x 7 = 127.499998), not 128.
TEST_F(CompanionC, SinglePrecisionStepsMatch) {
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.set_input_max(0, 14);
  kb.num_input_mfs[0] = kb.max_input_mfs = 2;
  const std::int16_t points[2][4] = {{0, 0, 7, 14}, {7, 14, 14, 14}};
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, points[m][k]);
  kb.num_outputs = 1;
  kb.set_output_max(0, 28);
  kb.num_output_mfs[0] = kb.max_output_mfs = 2;
  kb.set_output_mf_point(0, 0, 0, 14);
  kb.set_output_mf_point(0, 1, 0, 28);
  kb.num_rules = 2;
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r));
    kb.set_rule_con(r, 0, consequent_code(0, r));
  }
  rescale_knowledge_base(kb);
  ASSERT_TRUE(build(kb));
  std::vector<std::vector<double>> inputs;
  for (int x = -2; x <= 16; ++x) inputs.push_back({static_cast<double>(x)});
  const auto rows = run(inputs, 1);
  ASSERT_EQ(rows.size(), inputs.size());
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    const InferenceState st = engine(kb, {static_cast<int>(inputs[n][0])});
    EXPECT_EQ(rows[n][0].scaled, st.scaled_outputs[0]) << inputs[n][0];
    EXPECT_EQ(rows[n][0].crisp, st.crisp_outputs[0]) << inputs[n][0];
  }
}

// With SCALE 10 the data is in tenths of the stored units: the program
// then agrees with the engine within one scaled step of each output.
TEST_F(CompanionC, OtherScaleAgreesWithinOneScaledStep) {
  KnowledgeBase kb = testing::temperature_fan_kb();
  kb.SCALE = 10;
  ASSERT_TRUE(build(kb, "-DFUZZY_ROUND_OUTPUTS=0"));
  std::vector<std::vector<double>> inputs;
  for (int x = 0; x <= 255; ++x) inputs.push_back({x / 10.0});
  const auto rows = run(inputs, 1);
  ASSERT_EQ(rows.size(), inputs.size());
  const double step = (kb.output_max(0) - kb.output_min(0)) / 255.0 / kb.SCALE;
  for (std::size_t n = 0; n < inputs.size(); ++n) {
    const InferenceState st = engine(kb, {static_cast<int>(n)});
    EXPECT_LE(std::abs(rows[n][0].scaled - st.scaled_outputs[0]), 1) << n;
    EXPECT_LE(std::abs(rows[n][0].crisp - st.crisp_outputs[0] / 10.0), step) << n;
  }
}

}  // namespace
}  // namespace nevra
