/*
 * Compares the CSV, the JSON and the text table made from one small result with their exact
 * expected text. The result is filled in by hand and no simulation runs, so a change in spacing,
 * key order or number format is enough to fail a test here.
 */
#include "simulation/simulation_report.h"

#include <gtest/gtest.h>

namespace nevra {
namespace {

// Two steps of two runs, one recorded state and one output.
SimulationResult two_steps() {
  SimulationResult result;
  result.run_names = {"8bit", "model"};
  result.state_names = {"level"};
  result.output_names = {"valve"};
  result.t = {0.1, 0.2};
  result.setpoint = {50, 70};
  // Each run holds the setpoint series again, then one series per state and one per output.
  result.runs = {{{50, 70}, {{20.5, 21}}, {{4, -2}}}, {{50, 70}, {{20.25, 21.125}}, {{3.5, -1}}}};
  StateSummary summary;
  // The larger of |20.5 - 20.25| = 0.25 and |21 - 21.125| = 0.125.
  summary.max_difference = 0.25;
  // In each run the order is overshoot, settling time, steady-state error.
  summary.runs = {{1.5, std::nullopt, -0.5}, {0, 0.1, 0.125}};
  result.summary = {summary};
  result.final_setpoint = 70;
  // The setpoint 70 belongs to index 1, whose step runs from t = 0.1 to 0.2, so the change is
  // dated at its start.
  result.setpoint_change_time = 0.1;
  return result;
}

TEST(SimulationReport, CsvHasOneRowPerStepAndAColumnPerRunAndName) {
  EXPECT_EQ(simulation_csv(two_steps()),
            "t,setpoint,8bit.level,8bit.valve,model.level,model.valve\n"
            "0.1,50,20.5,4,20.25,3.5\n"
            "0.2,70,21,-2,21.125,-1\n");
}

TEST(SimulationReport, JsonHoldsSeriesAndSummaryWithNullForNotSettled) {
  EXPECT_EQ(simulation_json(two_steps()),
            R"({"t":[0.1,0.2],"setpoint":[50.0,70.0],)"
            R"("runs":{"8bit":{"states":{"level":[20.5,21.0]},"outputs":{"valve":[4.0,-2.0]}},)"
            R"("model":{"states":{"level":[20.25,21.125]},"outputs":{"valve":[3.5,-1.0]}}},)"
            R"("summary":{"level":{"max_difference":0.25,"runs":{)"
            R"("8bit":{"overshoot":1.5,"settling_time":null,"steady_state_error":-0.5},)"
            R"("model":{"overshoot":0.0,"settling_time":0.1,"steady_state_error":0.125}}}}})"
            "\n");
}

TEST(SimulationReport, SummaryIsATablePerState) {
  EXPECT_EQ(simulation_summary(two_steps()),
            "2 steps to t = 0.2; final setpoint 70 from t = 0.1\n"
            "\n"
            "state level: largest 8bit/model difference 0.25\n"
            "  run           overshoot  settling time  steady-state error\n"
            "  8bit                1.5    not settled                -0.5\n"
            "  model                 0            0.1               0.125\n");
}

}  // namespace
}  // namespace nevra
