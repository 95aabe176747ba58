/*
 * Tests the fidelity verb and the summary that import prints, both of which measure how far the
 * 8-bit evaluation strays from a design. Three differences are reported for each output:
 * quantisation between the 8-bit result and the model, conversion between the model and the
 * original design, and total across both. The last two need the design, given with --against or by
 * the import itself. The fixture writes the same ramp as a knowledge base and as a design, so
 * conversion must be 0 and total must equal quantisation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "files/fuzzy_system_file.h"
#include "interop/fidelity_fixtures.h"

namespace nevra {
namespace {

using nlohmann::json;
using testing::run_cli;

// The ramp knowledge base, and the design it came from.
class FidelityVerbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing::make_temp_dir();
    ramp_ = dir_ + "/ramp.nvb";
    testing::write_file(ramp_, fuzzy_system_file_text(testing::ramp_kb()));
    design_ = dir_ + "/ramp.fll";
    // LO falls and HI rises between 20 and 60, so their grades add up to 1 there and y climbs in a
    // straight line from 0 to 100. This must stay equal to ramp_kb(), or the conversion
    // differences are no longer 0.
    testing::write_file(design_,
                        "Engine: ramp\n"
                        "InputVariable: x\n  range: 0 100\n"
                        "  term: LO Trapezoid 0 0 20 60\n  term: HI Trapezoid 20 60 100 100\n"
                        "OutputVariable: y\n  range: 0 100\n  aggregation: Maximum\n"
                        "  defuzzifier: WeightedAverage Automatic\n  default: nan\n"
                        "  term: S0 Constant 0\n  term: S1 Constant 100\n"
                        "RuleBlock: rules\n  conjunction: Minimum\n  disjunction: Maximum\n"
                        "  implication: Minimum\n  activation: General\n"
                        "  rule: if x is LO then y is S0\n  rule: if x is HI then y is S1\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_, ramp_, design_;
};

TEST_F(FidelityVerbTest, JsonCarriesTheFiguresTheEdgesAndTheSuggestions) {
  const auto run = run_cli({"fidelity", ramp_, "--json", "--suggest"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json r = json::parse(run.out);
  EXPECT_EQ(r["grid"]["kind"], "full");
  // One input on 255 steps; further inputs would multiply the count.
  EXPECT_EQ(r["points"], 255);
  ASSERT_EQ(r["outputs"].size(), 1u);
  const json& y = r["outputs"][0];
  EXPECT_EQ(y["name"], "y");
  EXPECT_EQ(y["range"], json::parse("[0,100]"));
  // At x = 53 the model gives (53 - 20) / 40 of 100, which is 82.5. A difference of 16.5 puts the
  // 8-bit output at 99. The percentage is the same figure because the range is 100 wide.
  EXPECT_EQ(y["quantisation"]["max"], 16.5);
  EXPECT_EQ(y["quantisation"]["max_pct"], 16.5);
  EXPECT_EQ(y["quantisation"]["at"], json::parse("[53]"));
  EXPECT_EQ(y["quantisation"]["no_output_mismatch"], 0);
  // Mean and rms are checked only for being present as numbers; the exact figures are left open.
  EXPECT_TRUE(y["quantisation"]["mean"].is_number());
  EXPECT_TRUE(y["quantisation"]["rms"].is_number());
  // Null rather than 0 without --against, so that not measured cannot be taken for no difference.
  EXPECT_TRUE(y["conversion"].is_null());
  EXPECT_TRUE(y["total"].is_null());

  ASSERT_EQ(r["edges"].size(), 4u);  // LO rising and falling, HI rising and falling
  const json& fall = r["edges"][1];
  EXPECT_EQ(fall["input"], 0);
  EXPECT_EQ(fall["term"], 0);
  EXPECT_EQ(fall["edge"], "falling");
  // Slopes are in 8-bit units. The edge from 20 to 60 runs from 51 to 153, and 255 / 102 is 2.5.
  // On the target the slope is 3, so the edge is only 85 steps long and ends at 136, which is
  // 53.33 instead of 60.
  EXPECT_EQ(fall["design_slope"], 2.5);
  EXPECT_EQ(fall["target_slope"], 3);
  EXPECT_EQ(fall["design_end"], 60);
  EXPECT_TRUE(fall["flagged"]);
  EXPECT_TRUE(r["edges"][0]["design_slope"].is_null());  // LO rises vertically at 0

  ASSERT_FALSE(r["suggestions"].empty());
  for (const json& s : r["suggestions"]) {
    // A suggestion is of use only if the edge it changes is no longer flagged afterwards.
    EXPECT_FALSE(s["edge_after"]["flagged"]);
    EXPECT_TRUE(s["outputs"][0]["quantisation"]["max"].is_number());
  }
  // Without --suggest there are none.
  EXPECT_FALSE(json::parse(run_cli({"fidelity", ramp_, "--json"}).out).contains("suggestions"));
}

TEST_F(FidelityVerbTest, AgainstTheOriginalDesign) {
  const auto run = run_cli({"fidelity", ramp_, "--against", design_, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json y = json::parse(run.out)["outputs"][0];
  // With no conversion difference, the total has to repeat the quantisation maximum, at the same
  // point.
  EXPECT_EQ(y["conversion"]["max"], 0);
  EXPECT_EQ(y["total"]["max"], 16.5);
  EXPECT_EQ(y["total"]["at"], json::parse("[53]"));
}

TEST_F(FidelityVerbTest, TextHasOneBlockPerOutput) {
  const auto run = run_cli({"fidelity", ramp_});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress when standard error is not a terminal
  EXPECT_NE(run.out.find("grid: every input on 255 steps, 255 points\n"), std::string::npos);
  // The text ends at "mean" because the figures after it are not fixed by this test.
  EXPECT_NE(run.out.find("\noutput 0 \"y\" (0 to 100)\n"
                         "  quantisation (8-bit vs model): max 16.5 (16.50 %) at (x=53), mean "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  conversion (model vs original): no original design\n"),
            std::string::npos);
  // The same falling edge as in the JSON test, with its ends given in the units of x.
  EXPECT_NE(run.out.find("input \"x\" term \"LO\" falling edge: slope 2.5 in the design, 3 on "
                         "the target; ends at 60 in the design, 53.3333 on the target\n"),
            std::string::npos)
      << run.out;
}

TEST_F(FidelityVerbTest, ImportPrintsTheFidelitySummary) {
  const std::string out = dir_ + "/imported.nvb";
  const auto text = run_cli({"import", design_, "-o", out});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("fidelity over 255 points (every input on 255 steps):\n"
                          "  output \"y\": largest total difference 16.5 (16.50 %)\n"),
            std::string::npos)
      << text.out;
  // Imports again to the same file, so an existing output must not stop the import.
  const auto run = run_cli({"import", design_, "-o", out, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json r = json::parse(run.out);
  // The design converts without approximation, which is why the conversion maximum below is 0.
  EXPECT_EQ(r["exact"], true);
  const json& y = r["fidelity"]["outputs"][0];
  EXPECT_EQ(y["conversion"]["max"], 0);
  EXPECT_EQ(y["total"]["max"], 16.5);
  EXPECT_EQ(y["total"]["at"], json::parse("[53]"));
}

TEST_F(FidelityVerbTest, Errors) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err_part;
  };
  const std::string bad = dir_ + "/bad.nvb";
  testing::write_file(bad, "NEVRA\t1.02\nSCALE\tx\n");
  const std::string two_inputs = dir_ + "/two.fll";
  std::string text = testing::read_file(design_);
  // Inserted ahead of the first OutputVariable, so the design stays well formed. No rule uses w;
  // the differing number of inputs alone must be enough to refuse it.
  text.insert(text.find("OutputVariable"), "InputVariable: w\n  range: 0 1\n  term: W Ramp 0 1\n");
  testing::write_file(two_inputs, text);
  // Status 1 is for files that are unreadable or do not fit together, 2 for the command line. The
  // "-1" has to be taken as the value of --points and rejected as a count, not reported as an
  // unknown option.
  const Case cases[] = {
      {{"fidelity", bad}, 1, "bad.nvb: "},
      {{"fidelity", ramp_, "--against", dir_ + "/none.fll"}, 1, "none.fll: "},
      {{"fidelity", ramp_, "--against", two_inputs}, 1, "the design has 2 inputs and 1 outputs"},
      {{"fidelity", ramp_, "--points", "-1"}, 2, "--points needs a count"},
      {{"fidelity", ramp_, "--points", "many"}, 2, "--points needs a count"},
      {{"fidelity"}, 2, "fidelity needs exactly one FILE"},
      {{"fidelity", ramp_, "--wrong"}, 2, "--wrong"},
  };
  for (const Case& c : cases) {
    const auto run = run_cli(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_NE(run.err.find(c.err_part), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(FidelityVerbTest, PointsSizeTheHypercube) {
  const std::string three = dir_ + "/three.nvb";
  testing::write_file(three, fuzzy_system_file_text(testing::three_input_kb()));
  const json r = json::parse(run_cli({"fidelity", three, "--points", "10", "--json"}).out);
  EXPECT_EQ(r["grid"]["kind"], "pairs");
  EXPECT_EQ(r["grid"]["hypercube_points"], 10);
  EXPECT_EQ(r["grid"]["pairs"], json::parse("[[0,1],[0,2],[1,2]]"));
  // A full grid over three inputs would need 255 * 255 * 255 points, over 16 million. Instead each
  // of the three pairs is swept in full, 3 * 65025 = 195075 points, and the 10 requested points
  // are added.
  EXPECT_EQ(r["points"], 3 * 255 * 255 + 10);
  EXPECT_EQ(r["outputs"].size(), 2u);
}

}  // namespace
}  // namespace nevra
