/*
 * Checks the figures that describe how a state answers a setpoint step, which are overshoot,
 * settling time and steady-state error, and the search for the index where the last step begins.
 * The series are short and written by hand, so each expected figure can be worked out from them.
 */
#include "simulation/step_response.h"

#include <gtest/gtest.h>

#include <vector>

namespace nevra {
namespace {

// initial is the state before values[0] and serves as the start of the step when the setpoint
// never changes. An empty settling_time means that the state has not settled.
struct Case {
  const char* what;
  std::vector<double> values, setpoint;
  double initial;
  double overshoot;
  std::optional<double> settling_time;
  double steady_state_error;
};

// dt = 1: values[k] is the state at t = k + 1.
TEST(StepResponse, ReadsTheFiguresOffTheLastStep) {
  // In the first row the step is 10 high, so the band is 0.2 on each side. The value 10.3 at t = 4
  // is the last outside, which gives 5, and the error is setpoint minus last value, 10 - 10.1. In
  // the last row the band is entered at t = 5, 3 after the change at t = 2.
  const Case cases[] = {
      {"rise with overshoot, settles at t = 5",
       {5, 11, 10.5, 10.3, 10.1, 10.15, 10.1},
       {10, 10, 10, 10, 10, 10, 10},
       0,
       1.0,
       5.0,
       -0.1},
      {"inside the band from the first sample on", {9.9, 10, 10}, {10, 10, 10}, 0, 0, 1.0, 0},
      {"starts at the setpoint and stays", {10, 10.1}, {10, 10}, 10, 0.1, 0.0, -0.1},
      {"still outside at the end", {2, 4, 6, 8}, {10, 10, 10, 10}, 0, 0, std::nullopt, 2},
      {"a step down measures overshoot below", {6, 3, 4.1, 4}, {4, 4, 4, 4}, 10, 1, 3.0, 0},
      // The setpoint changes at index 2 (t = 2): the step goes from values[1]
      // = 10 to 20, and the 2 % band is 0.2 wide on each side.
      {"measured from the last setpoint change",
       {8, 10, 15, 22, 20.1, 19.9},
       {10, 10, 20, 20, 20, 20},
       0,
       2.0,
       3.0,
       0.1},
  };
  for (const Case& c : cases) {
    const StepResponse r = step_response(c.values, c.setpoint, c.initial, 1.0);
    EXPECT_NEAR(r.overshoot, c.overshoot, 1e-12) << c.what;
    EXPECT_EQ(r.settling_time.has_value(), c.settling_time.has_value()) << c.what;
    // EXPECT_EQ lets the test go on after a mismatch, so both values must exist before they are
    // read.
    if (r.settling_time && c.settling_time) {
      EXPECT_DOUBLE_EQ(*r.settling_time, *c.settling_time) << c.what;
    }
    EXPECT_NEAR(r.steady_state_error, c.steady_state_error, 1e-12) << c.what;
  }
}

TEST(StepResponse, SettlingTimeScalesWithTheStep) {
  const StepResponse r = step_response(std::vector<double>{5, 11, 10.5, 10.3, 10.1, 10.15, 10.1},
                                       std::vector<double>(7, 10), 0, 0.25);
  // The series of the first case above, with five steps of 0.25.
  EXPECT_DOUBLE_EQ(*r.settling_time, 1.25);
}

TEST(StepResponse, FindsTheLastSetpointChange) {
  EXPECT_EQ(last_setpoint_change(std::vector<double>{1, 1, 2, 2, 2}), 2u);
  // Neighbours are compared, so a return to an earlier value counts as a change.
  EXPECT_EQ(last_setpoint_change(std::vector<double>{1, 2, 1}), 2u);
  EXPECT_EQ(last_setpoint_change(std::vector<double>{3, 3}), 0u);
  // An empty series gives 0, just as a constant one does, so 0 alone does not say that a change
  // took place.
  EXPECT_EQ(last_setpoint_change(std::vector<double>{}), 0u);
}

}  // namespace
}  // namespace nevra
