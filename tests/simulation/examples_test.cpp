// The example plants settle with the knowledge bases beside them, for the
// 8-bit engine and the float model alike.
#include <gtest/gtest.h>

#include <cmath>

#include "files/fuzzy_system_file.h"
#include "simulation/simulation.h"
#include "support/source_dir.h"

namespace nevra {
namespace {

struct Example {
  const char* kb;
  const char* plant;
  const char* state;      // the state that follows the setpoint
  double settling_time;   // at most, after the last setpoint change
  double error;           // |steady-state error| at most
  double overshoot;       // at most
  double max_difference;  // between the 8-bit and the model runs, at most
};

// clang-format off
constexpr Example kExamples[] = {
  {"water_tank.nvb",  "water_tank.plant.json",  "level",       10,   0.4,  10,   1},
  {"room_heater.nvb", "room_heater.plant.json", "temperature", 1500, 0.06, 0.6,  0.1},
  {"cart.nvb",        "cart.plant.json",        "position",    3.5,  0.01, 0.01, 0.02},
};
// clang-format on

KnowledgeBase read_kb(const std::string& path) {
  KnowledgeBase kb;
  std::FILE* in = std::fopen(path.c_str(), "r");
  EXPECT_TRUE(in) << path;
  if (!in) return kb;
  const ReadResult read = read_fuzzy_system_file(in, kb, nullptr);
  EXPECT_TRUE(read.ok) << path << ": " << read.reason;
  return kb;
}

TEST(Examples, EachPlantSettlesWithItsKnowledgeBase) {
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.plant);
    const KnowledgeBase kb = read_kb(example_path(example.kb));
    const PlantResult plant = read_plant_file(example_path(example.plant));
    ASSERT_TRUE(plant.plant) << plant.reason;
    std::string reason;
    const auto result = simulate(kb, *plant.plant, standard_controllers(kb), &reason);
    ASSERT_TRUE(result) << reason;
    const auto state = std::find(result->state_names.begin(), result->state_names.end(),
                                 std::string(example.state)) -
                       result->state_names.begin();
    ASSERT_LT(state, static_cast<long>(result->state_names.size()));

    const StateSummary& summary = result->summary[state];
    for (std::size_t r = 0; r < result->run_names.size(); ++r) {
      SCOPED_TRACE(result->run_names[r]);
      const StepResponse& response = summary.runs[r];
      ASSERT_TRUE(response.settling_time);
      EXPECT_LE(*response.settling_time, example.settling_time);
      EXPECT_LE(std::abs(response.steady_state_error), example.error);
      EXPECT_LE(response.overshoot, example.overshoot);
    }
    // The two runs differ, by the largest difference the summary reports.
    const auto& eight_bit = result->runs[0].states[state];
    const auto& model = result->runs[1].states[state];
    double largest = 0;
    for (std::size_t k = 0; k < eight_bit.size(); ++k)
      largest = std::max(largest, std::abs(eight_bit[k] - model[k]));
    EXPECT_GT(largest, 0);
    EXPECT_EQ(summary.max_difference, largest);
    EXPECT_LE(summary.max_difference, example.max_difference);
  }
}

}  // namespace
}  // namespace nevra
