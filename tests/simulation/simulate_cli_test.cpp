/*
 * Runs the simulate command through run_cli and checks its exit status, output and error text.
 * Status 0 comes with a result, 1 with input that cannot be read or simulated, and 2 with a wrong
 * command line and the usage text. A message for status 1 starts with the program name and the
 * path of the file at fault, be it the plant, the knowledge base or the design given with
 * --against. The tests use the water tank example or write small files of their own to a temporary
 * directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli/run_cli.h"
#include "simulation/simulation_fixtures.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

using testing::make_temp_dir;
using testing::read_file;
using testing::run_cli;
using testing::write_file;

// Both paths are built during static initialisation, so example_path must not depend on anything
// that main sets up.
const std::string kTankKb = example_path("water_tank.nvb");
const std::string kTankPlant = example_path("water_tank.plant.json");

TEST(SimulateCli, JsonHasTheSeriesOfBothRunsAndTheSummary) {
  const auto run = run_cli({"simulate", kTankKb, kTankPlant, "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["t"].size(), 600u);
  EXPECT_EQ(json["setpoint"][0], 50);
  EXPECT_EQ(json["setpoint"][599], 70);
  for (const char* r : {"8bit", "model"}) {
    EXPECT_EQ(json["runs"][r]["states"]["level"].size(), 600u) << r;
    EXPECT_EQ(json["runs"][r]["states"]["valve_pos"].size(), 600u) << r;
    EXPECT_EQ(json["runs"][r]["outputs"]["valve"].size(), 600u) << r;
    EXPECT_TRUE(json["summary"]["level"]["runs"][r]["settling_time"].is_number()) << r;
    // A state that has not settled keeps its entry, with null in place of the time.
    EXPECT_TRUE(json["summary"]["valve_pos"]["runs"][r]["settling_time"].is_null()) << r;
  }
  // The third run is there only when --against names a design to compare with.
  EXPECT_FALSE(json["runs"].contains("original"));
  // A difference above 0 shows that the two runs come from different computations and are not one
  // series written twice.
  EXPECT_GT(json["summary"]["level"]["max_difference"], 0);
}

TEST(SimulateCli, CsvAndSummaryGoWhereAsked) {
  const std::string dir = make_temp_dir();
  const auto csv = run_cli({"simulate", kTankKb, kTankPlant, "--csv", "-o", dir + "/out.csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "");
  const std::string text = read_file(dir + "/out.csv");
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "t,setpoint,8bit.level,8bit.valve_pos,8bit.valve,"
            "model.level,model.valve_pos,model.valve");
  // A header and 600 rows, each ended by a line break, the last one included.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 601);

  const auto summary = run_cli({"simulate", kTankKb, kTankPlant});
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_NE(summary.out.find("state level: largest 8bit/model difference"), std::string::npos);
}

TEST(SimulateCli, RefusalsExitOneWithTheReasonAndWriteNothing) {
  const std::string dir = make_temp_dir();
  const std::string out = dir + "/out.json";
  // The output file exists beforehand, so a refused run that had already opened it for writing
  // would show by the loss of "old".
  write_file(out, "old");
  struct Case {
    const char* what;
    const char* plant;
    const char* reason;
  };
  // In the last row steps count from 0 and t is the start of the step. Euler evaluates the
  // derivative only there, so step 2 at t = 0.2 still passes and step 3 at t = 0.3 is the first
  // above 0.25. The rk4 default would reach t = 0.3 within step 2 and fail one step earlier.
  const Case cases[] = {
      {"missing input",
       R"({"dt": 0.1, "steps": 5, "state": {"level": 1}, "setpoint": "50",
           "controller_inputs": {"level_error": "level"}, "derivatives": {"level": "valve"}})",
       "controller_inputs: no expression for the controller's input \"rate\""},
      {"unknown name",
       R"({"dt": 0.1, "steps": 5, "state": {"level": 1}, "setpoint": "50",
           "controller_inputs": {"level_error": "level", "rate": "0"},
           "derivatives": {"level": "valve + flow"}})",
       "derivatives.level \"valve + flow\": Unexpected token \"flow\""},
      {"syntax error",
       R"({"dt": 0.1, "steps": 5, "state": {"level": 1}, "setpoint": "(50",
           "controller_inputs": {"level_error": "level", "rate": "0"},
           "derivatives": {"level": "valve"}})",
       "setpoint \"(50\": "},
      {"division to infinity",
       R"({"dt": 0.1, "steps": 5, "method": "euler", "state": {"level": 1}, "setpoint": "50",
           "controller_inputs": {"level_error": "level", "rate": "0"},
           "derivatives": {"level": "t > 0.25 ? 1 / 0 : valve"}})",
       "8bit run, step 3 (t = 0.3): state \"level\" is not finite"},
  };
  for (const Case& c : cases) {
    write_file(dir + "/plant.json", c.plant);
    const auto run = run_cli({"simulate", kTankKb, dir + "/plant.json", "--json", "-o", out});
    EXPECT_EQ(run.status, 1) << c.what;
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(run.err.rfind("nevra-cli: " + dir + "/plant.json: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(read_file(out), "old") << c.what;
  }
}

TEST(SimulateCli, AgainstAddsTheOriginalRun) {
  const std::string dir = make_temp_dir();
  write_file(dir + "/identity.fis", testing::kIdentityFis);
  // The same controller as identity.fis, with u = x. At x = 4, up holds to 0.7 and down to 0.3, so
  // u = 0.7 * 10 - 0.3 * 10 = 4.
  write_file(dir + "/identity.nvb", R"(NEVRA	1.02
SCALE	1
INPUTS	1
INMF	2	POINTS	4
OUTPUTS	1
OUTMF	2 POINTS	1
RULES	2
ANT	1	CON	1
ANT	1	CON	1
----
INPUTS
x ~ -10.000000 10.000000
down
-10.000000 -10.000000 -10.000000 10.000000
up
-10.000000 10.000000 10.000000 10.000000
OUTPUTS
u ~ -10.000000 10.000000
neg
-10.000000
pos
10.000000
RULES
0 0 
0 0 
0 1 
0 1 
)");
  write_file(dir + "/plant.json", R"({"dt": 0.1, "steps": 100, "state": {"y": 5},
    "setpoint": "1", "controller_inputs": {"x": "setpoint - y"}, "derivatives": {"y": "u"}})");
  const auto run = run_cli({"simulate", dir + "/identity.nvb", dir + "/plant.json", "--against",
                            dir + "/identity.fis", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  const auto& model = json["runs"]["model"]["states"]["y"];
  const auto& original = json["runs"]["original"]["states"]["y"];
  // The length is asserted first, because indexing a const JSON array past its end is undefined.
  ASSERT_EQ(original.size(), 100u);
  for (std::size_t k = 0; k < 100; ++k)
    EXPECT_NEAR(original[k].get<double>(), model[k].get<double>(), 1e-9) << k;
  // y follows about 1 + 4 * exp(-t), which enters the 2 % band of 0.08 near t = 3.9, well before
  // the end at t = 10.
  EXPECT_TRUE(json["summary"]["y"]["runs"]["original"]["settling_time"].is_number());

  const auto missing = run_cli({"simulate", dir + "/identity.nvb", dir + "/plant.json", "--against",
                                dir + "/none.fis", "-o", dir + "/out"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err.rfind("nevra-cli: " + dir + "/none.fis: ", 0), 0u) << missing.err;
  // The stream is false when the file cannot be opened: the failed command must not have created
  // it.
  EXPECT_FALSE(std::ifstream(dir + "/out"));
}

TEST(SimulateCli, WrongCommandLinesExitTwo) {
  // The list is a temporary, but a range-for keeps its range alive until the loop ends.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"simulate", kTankKb},
           {"simulate", kTankKb, kTankPlant, "extra"},
           {"simulate", kTankKb, kTankPlant, "--csv", "--json"},
           {"simulate", kTankKb, kTankPlant, "-o"},
           {"simulate", kTankKb, kTankPlant, "--points", "3"},
       }) {
    const auto run = run_cli(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_NE(run.err.find("usage: nevra-cli simulate FILE PLANT"), std::string::npos) << run.err;
  }
}

TEST(SimulateCli, AMalformedKnowledgeBaseExitsOne) {
  const std::string dir = make_temp_dir();
  // SCALE is followed by a letter where a number belongs. The plant is the valid example, so the
  // error has to name the knowledge base.
  write_file(dir + "/bad.nvb", "NEVRA\t1.02\nSCALE\tx\n");
  const auto run = run_cli({"simulate", dir + "/bad.nvb", kTankPlant});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("nevra-cli: " + dir + "/bad.nvb: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace nevra
