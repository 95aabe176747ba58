/*
 * Runs small plants, written as JSON text, against controllers and compares the recorded series
 * with closed forms and hand-worked numbers. simulate, or Simulation::create followed by advance,
 * yields one run per controller, in the order the controllers were given. In each step the
 * controller inputs are computed from the state and time at its start, the output is held while
 * the state is integrated, and the new state is stored under the time at the step's end. The
 * integration tests use a constant controller, so that only the integrator is measured; the later
 * ones close the loop and cover refusals and failing steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cli/run_cli.h"
#include "inference/inference.h"
#include "simulation/controller.h"
#include "simulation/simulation.h"
#include "simulation/simulation_fixtures.h"

namespace nevra {
namespace {

using testing::identity_kb;
using testing::plant_from;

// A controller whose output u is the constant `u` whatever its input.
std::vector<NamedController> constant_output(double u) {
  // The lambda captures u by value, so it stays valid after this function returns. It gives a
  // single output, which suits knowledge bases with one output.
  return {{"8bit", [u](std::span<const double>) { return ControllerOutputs{u}; }}};
}

// Simulates to the end and returns the result. A refusal is recorded with its reason and an empty
// result is returned; EXPECT is used because gtest's ASSERT macros cannot leave a function that
// returns a value.
SimulationResult run(const KnowledgeBase& kb, const std::string& plant_text,
                     std::vector<NamedController> controllers) {
  std::string reason;
  const auto result = simulate(kb, plant_from(plant_text), std::move(controllers), &reason);
  EXPECT_TRUE(result) << reason;
  return result.value_or(SimulationResult{});
}

// y starts at 1.5, exactly 1 away from the resting value 0.5, so the expected series needs no
// factor in front of its powers. Fifty steps of 0.1 reach t = 5.
std::string decay_plant(const char* method) {
  return std::string(R"({"dt": 0.1, "steps": 50, "method": ")") + method + R"(",
    "state": {"y": 1.5}, "setpoint": "0", "controller_inputs": {"x": "y"},
    "derivatives": {"y": "u - y"}})";
}

// y' = u - y with u = 0.5 held: y = 0.5 + exp(-t). Euler multiplies the
// distance to 0.5 by 1 - h each step; RK4 by the Taylor polynomial of
// exp(-h) to degree 4, within 1e-6 of exp(-t) at this step.
TEST(Integration, FirstOrderDecayMatchesTheClosedForm) {
  const double h = 0.1;
  // For h = 0.1 this is 0.9048375, against exp(-0.1) = 0.9048374, whereas Euler's factor is 0.9.
  const double rk4_factor = 1 - h + h * h / 2 - h * h * h / 6 + h * h * h * h / 24;
  const auto euler = run(identity_kb(), decay_plant("euler"), constant_output(0.5));
  const auto rk4 = run(identity_kb(), decay_plant("rk4"), constant_output(0.5));
  ASSERT_EQ(euler.t.size(), 50u);
  ASSERT_EQ(rk4.t.size(), 50u);
  double largest_euler_error = 0;
  for (int k = 0; k < 50; ++k) {
    // Entry k holds the state after step k, so its time is (k + 1) * h and the starting value 1.5
    // is not in the series.
    const double t = (k + 1) * h;
    EXPECT_DOUBLE_EQ(euler.t[k], t);
    EXPECT_NEAR(euler.runs[0].states[0][k], 0.5 + std::pow(1 - h, k + 1), 1e-12) << k;
    EXPECT_NEAR(rk4.runs[0].states[0][k], 0.5 + std::pow(rk4_factor, k + 1), 1e-12) << k;
    EXPECT_NEAR(rk4.runs[0].states[0][k], 0.5 + std::exp(-t), 1e-6) << k;
    largest_euler_error =
        std::max(largest_euler_error, std::abs(euler.runs[0].states[0][k] - 0.5 - std::exp(-t)));
    EXPECT_EQ(euler.runs[0].outputs[0][k], 0.5);
  }
  // Euler's global error is of the order of h: about h/2 * t * exp(-t).
  EXPECT_GT(largest_euler_error, 0.01);
  // The error peaks at t = 1, where Euler has 0.9^10 = 0.3487 against exp(-1) = 0.3679. That is
  // 0.0192, just under the bound.
  EXPECT_LT(largest_euler_error, 0.02);
}

// pos' = vel, vel' = u with u = 2: pos = 1 + 0.5 t + t^2. RK4 is exact on
// it; Euler gives pos_k = 1 + 0.5 k h + u h^2 k (k - 1) / 2. clock' = t
// checks the stage times: clock = t^2 / 2, or h^2 k (k - 1) / 2 for Euler.
TEST(Integration, DoubleIntegratorFollowsTheParabola) {
  const std::string plant = R"({"dt": 0.05, "steps": 40, "method": "METHOD",
    "state": {"pos": 1.0, "vel": 0.5, "clock": 0}, "setpoint": "0",
    "controller_inputs": {"x": "pos"}, "derivatives": {"pos": "vel", "vel": "u", "clock": "t"}})";
  const auto with_method = [&](const std::string& method) {
    std::string text = plant;
    // The 6 is the length of "METHOD". The replacement is made in a copy, so plant keeps its
    // placeholder for the second call.
    text.replace(text.find("METHOD"), 6, method);
    return run(identity_kb(), text, constant_output(2.0));
  };
  const auto rk4 = with_method("rk4");
  const auto euler = with_method("euler");
  const double h = 0.05, u = 2.0;
  for (int k = 0; k < 40; ++k) {
    const double t = (k + 1) * h, n = k + 1;
    EXPECT_NEAR(rk4.runs[0].states[0][k], 1 + 0.5 * t + t * t, 1e-12) << k;
    EXPECT_NEAR(rk4.runs[0].states[1][k], 0.5 + u * t, 1e-12) << k;
    EXPECT_NEAR(rk4.runs[0].states[2][k], t * t / 2, 1e-12) << k;
    // Euler moves pos with the velocity from the start of the step, so it lags behind the
    // parabola. After two steps it has 1.025 + 0.05 * 0.6 = 1.055, where RK4 has 1.06 at t = 0.1.
    EXPECT_NEAR(euler.runs[0].states[0][k], 1 + 0.5 * n * h + u * h * h * n * (n - 1) / 2, 1e-12)
        << k;
    EXPECT_NEAR(euler.runs[0].states[2][k], h * h * n * (n - 1) / 2, 1e-12) << k;
  }
}

// The 8-bit engine's output for a stored crisp input, by the plain rules.
double eight_bit_output(const KnowledgeBase& kb, std::int16_t crisp) {
  // The engine is called directly, without the simulation, to give an independent expected value.
  // Dividing by SCALE turns the stored output back into the units the plant uses.
  InferenceState st;
  st.crisp_inputs[0] = crisp;
  evaluate_crisp(kb, st);
  // Without a firing rule there would be no output to compare, so crisp must be a value that some
  // rule covers.
  EXPECT_NE(st.scaled_outputs[0], NO_OUTPUT);
  return static_cast<double>(st.crisp_outputs[0]) / kb.SCALE;
}

// y' = 0.8 u, x = setpoint - y + 0.25 prev_y, Euler with h = 0.5; the
// setpoint jumps to 14 at t = 1, which drives x past the input's range.
const char* const kLoopPlant = R"({"dt": 0.5, "steps": 4, "method": "euler",
  "parameters": {"gain": 0.8}, "state": {"y": 3.3}, "setpoint": "t < 1 ? 2 : 14",
  "controller_inputs": {"x": "setpoint - y + 0.25 * prev_y"},
  "derivatives": {"y": "gain * u"}})";

TEST(ClosedLoop, ModelRunFollowsTheHandComputedSeries) {
  const KnowledgeBase kb = identity_kb();
  const auto result = run(kb, kLoopPlant, standard_controllers(kb));
  ASSERT_EQ(result.run_names, (std::vector<std::string>{"8bit", "model"}));
  // Step 0: x = 2 - 3.3 + 0.825 = -0.475, y = 3.3 + 0.4 u = 3.11
  // Step 1: x = 2 - 3.11 + 0.825 = -0.285, y = 2.996
  // Step 2: x = 14 - 2.996 + 0.7775 = 11.7815, clamped to 10, y = 6.996
  // Step 3: x = 14 - 6.996 + 0.749 = 7.753, y = 10.0972
  const double u[] = {-0.475, -0.285, 10, 7.753};
  const double y[] = {3.11, 2.996, 6.996, 10.0972};
  // The setpoint is taken at the start of a step. Step 2 starts at t = 1, where "t < 1" no longer
  // holds, so it already has 14, although its time entry reads 1.5.
  const double setpoint[] = {2, 2, 14, 14};
  // Runs keep the order of the controllers: index 0 is "8bit" and index 1 is "model".
  const RunSeries& model = result.runs[1];
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(model.outputs[0][k], u[k], 1e-12) << k;
    EXPECT_NEAR(model.states[0][k], y[k], 1e-12) << k;
    EXPECT_EQ(result.setpoint[k], setpoint[k]) << k;
    EXPECT_DOUBLE_EQ(result.t[k], 0.5 * (k + 1)) << k;
  }
}

TEST(ClosedLoop, EightBitRunTakesRoundedClampedInputs) {
  const KnowledgeBase kb = identity_kb();
  const auto result = run(kb, kLoopPlant, standard_controllers(kb));
  const RunSeries& eight_bit = result.runs[0];
  // Each step's x rounded half away from zero and clamped into -10..10.
  double y = 3.3;
  const double u0 = eight_bit_output(kb, 0);  // x = -0.475
  EXPECT_DOUBLE_EQ(eight_bit.outputs[0][0], u0);
  // The factor 0.4 is the step of 0.5 times the gain of 0.8.
  y += 0.4 * u0;
  EXPECT_DOUBLE_EQ(eight_bit.states[0][0], y);
  const double x1 = 2 - y + 0.825;
  // From here on x depends on the engine's own earlier output, so it is computed rather than
  // written down. std::round takes halves away from zero, the same rule the simulation has to
  // follow.
  const double u1 = eight_bit_output(kb, static_cast<std::int16_t>(std::round(x1)));
  EXPECT_DOUBLE_EQ(eight_bit.outputs[0][1], u1);
  // Step 2 uses the state after step 0 as its prev_y, so it is kept before y moves on.
  const double y1 = y;
  y += 0.4 * u1;
  EXPECT_DOUBLE_EQ(eight_bit.states[0][1], y);
  const double u2 = eight_bit_output(kb, 10);  // x = 14 - y + 0.25 y1 is above 10
  // The limit is 10.5 and not 10 because a value such as 10.3 would round to 10 without any
  // clamping. Above 10.5 only the clamp can give 10.
  ASSERT_GT(14 - y + 0.25 * y1, 10.5);
  EXPECT_DOUBLE_EQ(eight_bit.outputs[0][2], u2);
  y += 0.4 * u2;
  EXPECT_DOUBLE_EQ(eight_bit.states[0][2], y);
  // The 8-bit outputs are whole stored units, unlike the model's.
  EXPECT_NE(eight_bit.outputs[0][1], result.runs[1].outputs[0][1]);
}

// x (-10..10) has one term, pos (0 10 10 10), and one rule pos -> 5: there
// is no output for x <= 0. s counts up by 1 to t = 3, then drops by 3.
TEST(ClosedLoop, AMissingOutputHoldsItsLastValueFromZero) {
  // The steps see x = -1, 0, 1, 2 and -1. The first two have no output and hold the initial 0, the
  // next two give 5, and the last has none again and holds 5. The derivative of s does not use u,
  // so both runs follow the same states.
  const KnowledgeBase kb = testing::make_kb(1, {{"x", -10, 10, {{0, 10, 10, 10}}}},
                                            {{"u", -10, 10, {5}}}, {{{{0, 0}}, {{0, 0}}}});
  const auto result = run(kb, R"({"dt": 1, "steps": 5, "method": "euler",
    "state": {"s": -1}, "setpoint": "0", "controller_inputs": {"x": "s"},
    "derivatives": {"s": "t < 2.5 ? 1 : -3"}})",
                          standard_controllers(kb));
  for (const RunSeries& series : result.runs) {
    EXPECT_EQ(series.states[0], (std::vector<double>{0, 1, 2, -1, -4}));
    EXPECT_EQ(series.outputs[0], (std::vector<double>{0, 0, 5, 5, 5}));
  }
}

TEST(ClosedLoop, OriginalRunEvaluatesTheDesignOnClampedInputs) {
  const KnowledgeBase kb = identity_kb();
  const std::string dir = testing::make_temp_dir();
  testing::write_file(dir + "/identity.fis", testing::kIdentityFis);
  std::string reason;
  auto design = load_original_design(dir + "/identity.fis", kb, &reason);
  ASSERT_TRUE(design) << reason;
  auto controllers = standard_controllers(kb);
  // The design's controller is appended after the standard ones, so its run is index 2 and the
  // first two keep their places.
  controllers.push_back({"original", original_controller(design, kb)});
  const auto result = run(kb, kLoopPlant, std::move(controllers));
  ASSERT_EQ(result.run_names.back(), "original");
  const double u[] = {-0.475, -0.285, 10, 7.753};  // as the model run, x = 11.78 clamped to 10
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(result.runs[2].outputs[0][k], u[k], 1e-9) << k;
    EXPECT_NEAR(result.runs[2].states[0][k], result.runs[1].states[0][k], 1e-9) << k;
  }

  // The same design file is now loaded for a knowledge base with one input more. Loading compares
  // the counts and refuses, so such a mismatch never gets as far as a run.
  const KnowledgeBase two_inputs =
      testing::make_kb(1, {{"x", -10, 10, {{-10, -10, -10, 10}}}, {"z", 0, 1, {{0, 0, 1, 1}}}},
                       {{"u", -10, 10, {5}}}, {{{{0, 0}}, {{0, 0}}}});
  EXPECT_FALSE(load_original_design(dir + "/identity.fis", two_inputs, &reason));
  EXPECT_EQ(reason, "the design has 1 inputs and 1 outputs, the knowledge base 2 and 1");
}

// The value is multiplied by the scale, rounded, and then limited by min and max, which are in
// stored units: 0.25 at scale 10 is 2.5 and becomes 3, while -0.449 gives -4.49 and becomes -4.
// The rows with 1e300 need the limit before the conversion, since converting a double that int16
// cannot hold is undefined in C++.
TEST(ClosedLoop, StoredInputsRoundHalfAwayFromZeroAndClampAsTheEvaluator) {
  struct Case {
    double value;
    int scale;
    std::int16_t min, max, expected;
  };
  const Case cases[] = {
      {2.5, 1, -10, 10, 3},       {-2.5, 1, -10, 10, -3},    {2.49, 1, -10, 10, 2},
      {0.25, 10, -10, 10, 3},     {-0.449, 10, -10, 10, -4}, {1.234, 100, 0, 1000, 123},
      {15, 1, -10, 10, 10},       {-15, 1, -10, 10, -10},    {1e300, 10, -10, 10, 10},
      {-1e300, 10, -10, 10, -10}, {3, 1, 5, 0, 0},  // a range with max below min gives max
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_stored_input(c.value, c.scale, c.min, c.max), c.expected)
        << c.value << " at SCALE " << c.scale;
  }
}

// Shared by the next two tests, which use the fields differently. plant is a run of JSON members
// in the first and only the derivatives object in the second; reason may be a part of the message
// in the first but has to be all of it in the second.
struct Refused {
  const char* what;
  const char* plant;
  const char* reason;
};

// identity_kb: input x, output u.
TEST(ClosedLoop, RefusesPlantsThatDoNotSuitOrDoNotParse) {
  const Refused cases[] = {
      {"missing input", R"("controller_inputs": {}, "derivatives": {"y": "u"})",
       "controller_inputs: no expression for the controller's input \"x\""},
      {"extra input", R"("controller_inputs": {"x": "y", "z": "1"}, "derivatives": {"y": "u"})",
       "controller_inputs: \"z\" is not an input of the controller"},
      {"unknown name", R"("controller_inputs": {"x": "y + q"}, "derivatives": {"y": "u"})",
       "controller_inputs.x \"y + q\": Unexpected token \"q\""},
      {"syntax error", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u *"})",
       "derivatives.y \"u *\": "},
      {"output outside derivatives",
       R"("controller_inputs": {"x": "u"}, "derivatives": {"y": "u"})",
       "controller_inputs.x \"u\": \"u\" is a controller output, known in derivatives only"},
      {"state in setpoint", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u"},
        "setpoint": "y")",
       "setpoint \"y\": \"y\" is a state, known in controller inputs and derivatives only"},
      {"assignment", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "y = 2"})",
       "derivatives.y \"y = 2\": an expression cannot assign"},
      {"several", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "1, 2"})",
       "derivatives.y \"1, 2\": expected one expression"},
      {"time as parameter", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u"},
        "parameters": {"t": 1})",
       "\"t\" names both the time and a parameter"},
      {"previous state clash", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u"},
        "parameters": {"prev_y": 1})",
       "\"prev_y\" names both a parameter and a previous state"},
      {"output clash", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u"},
        "parameters": {"u": 1})",
       "\"u\" names both a parameter and a controller output"},
      {"built-in name", R"("controller_inputs": {"x": "y"}, "derivatives": {"y": "u"},
        "parameters": {"sin": 1})",
       "\"sin\" is a parameter with the name of a built-in function"},
  };
  const KnowledgeBase kb = identity_kb();
  for (const Refused& c : cases) {
    std::string text = std::string(R"({"dt": 0.5, "steps": 4, "state": {"y": 1},)") + c.plant;
    // Only a case about the setpoint brings its own. The others get a constant one, so that the
    // fault named in the row is the only thing wrong with the plant.
    if (text.find("\"setpoint\"") == std::string::npos) text += R"(, "setpoint": "0")";
    std::string reason;
    EXPECT_FALSE(simulate(kb, plant_from(text + "}"), standard_controllers(kb), &reason)) << c.what;
    // Searching for a part of the message lets the syntax error row stop before the parser's own
    // wording.
    EXPECT_NE(reason.find(c.reason), std::string::npos)
        << c.what << ": reason \"" << reason << "\"";
  }
}

TEST(ClosedLoop, StopsAtTheStepWhereAValueIsNotFinite) {
  // In the first row y' is 1 at t = 0 and 0.5, and at t = 1 it divides by zero. In the second,
  // 1e10 grows to about 5e209 in step 0, and multiplying that by 1e200 in step 1 exceeds the range
  // of a double. The p delimiter is needed where the text contains a parenthesis followed by a
  // quote, which would end a plain raw string.
  const Refused cases[] = {
      {"division by zero", R"p({"y": "t < 1 ? 1 : 1 / (t - t)"})p",
       "8bit run, step 2 (t = 1): state \"y\" is not finite"},
      {"overflow", R"({"y": "y * 1e200"})",
       "8bit run, step 1 (t = 0.5): state \"y\" is not finite"},
  };
  const KnowledgeBase kb = identity_kb();
  for (const Refused& c : cases) {
    const std::string text =
        std::string(R"({"dt": 0.5, "steps": 4, "method": "euler", "state": {"y": 1e10},
        "setpoint": "0", "controller_inputs": {"x": "y"}, "derivatives": )") +
        c.plant + "}";
    // The simulation is created and advanced by hand because the steps recorded before the failure
    // are read from it afterwards.
    auto simulation = Simulation::create(kb, plant_from(text), standard_controllers(kb), nullptr);
    ASSERT_TRUE(simulation) << c.what;
    EXPECT_FALSE(simulation->advance(4)) << c.what;
    EXPECT_EQ(simulation->error(), c.reason) << c.what;
    // The series hold the steps before the failing one, for every run.
    const SimulationResult partial = simulation->result();
    // The 8-bit run is the one that fails, yet the model's series must also match the common time
    // axis, so no run may be left a step longer than the others.
    EXPECT_EQ(partial.runs[1].states[0].size(), partial.t.size()) << c.what;
  }

  std::string reason;
  // With y = 1 the root of -4 is not a number, so the run stops at step 0, on the controller
  // input, before any state has been advanced.
  EXPECT_FALSE(simulate(kb, plant_from(R"p({"dt": 0.5, "steps": 4, "state": {"y": 1},
    "setpoint": "0", "controller_inputs": {"x": "sqrt(y - 5)"}, "derivatives": {"y": "u"}})p"),
                        standard_controllers(kb), &reason));
  EXPECT_EQ(reason, "8bit run, step 0 (t = 0): controller input \"x\" is not finite");
}

TEST(Simulation, AdvancesInPiecesToTheSameResult) {
  const KnowledgeBase kb = identity_kb();
  const PlantFile plant = plant_from(kLoopPlant);
  auto simulation = Simulation::create(kb, plant, standard_controllers(kb), nullptr);
  ASSERT_TRUE(simulation);
  // Stopping after three of four steps means that prev_y and the states have to carry over into
  // the next call.
  EXPECT_TRUE(simulation->advance(3));
  EXPECT_EQ(simulation->steps_done(), 3);
  EXPECT_FALSE(simulation->finished());
  // Asking for more steps than are left is not an error: the run ends at its last step and advance
  // returns true.
  EXPECT_TRUE(simulation->advance(100));
  EXPECT_TRUE(simulation->finished());
  const SimulationResult whole = run(kb, kLoopPlant, standard_controllers(kb));
  // The series are compared exactly, without a tolerance, because splitting the run must not
  // change the arithmetic at all.
  EXPECT_EQ(simulation->result().runs[0].states, whole.runs[0].states);
  EXPECT_EQ(simulation->result().runs[1].outputs, whole.runs[1].outputs);
}

}  // namespace
}  // namespace nevra
