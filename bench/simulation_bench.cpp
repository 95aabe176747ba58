// 10^4 steps of the greenhouse example (8 inputs, 4 outputs, 108 rules) in
// the loop with a plant of eight states (air temperature, humidity, soil
// moisture, CO2 and four actuator lags), RK4 with dt = 1 s:
// build/bench/simulation_bench. Each iteration compiles the plant and the
// controllers and runs every step; the goal is under 50 ms for the 8-bit
// and the model runs together.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/fuzzy_system_file.h"
#include "simulation/simulation.h"

namespace nevra {
namespace {

const char* const kGreenhousePlant = R"plant({
  "dt": 1.0, "steps": 10000, "method": "rk4",
  "parameters": {"day": 86400, "loss": 0.002, "heat_gain": 0.05, "sun_gain": 0.003},
  "state": {"air_temp": 12, "humidity": 70, "soil_moisture": 40, "co2": 450,
            "heater_power": 0, "vent_open": 0, "water_flow": 0, "shade_pos": 0},
  "setpoint": "t < 3600 ? 18 : 22",
  "controller_inputs": {
    "air_temp": "air_temp", "humidity": "humidity", "soil_moisture": "soil_moisture",
    "light": "max(0, 80 * sin(2 * _pi * t / day)) * (1 - shade_pos / 100)",
    "co2": "co2", "wind": "5 + 3 * sin(t / 600)",
    "outside_temp": "10 + 8 * sin(2 * _pi * t / day)", "rain": "t > 5000 && t < 6000 ? 4 : 0"},
  "derivatives": {
    "heater_power": "(heater - heater_power) / 30",
    "vent_open": "(vent - vent_open) / 20",
    "water_flow": "(irrigation - water_flow) / 10",
    "shade_pos": "(shade - shade_pos) / 60",
    "air_temp": "(heat_gain * heater_power - loss * (1 + 0.05 * vent_open) * (air_temp - 10 - 8 * sin(2 * _pi * t / day)) + sun_gain * max(0, 80 * sin(2 * _pi * t / day)) * (1 - shade_pos / 100)) / 10",
    "humidity": "0.01 * water_flow - 0.001 * vent_open * (humidity - 60) - 0.0005 * humidity",
    "soil_moisture": "0.02 * water_flow - 0.001 * soil_moisture",
    "co2": "0.5 - 0.001 * vent_open * (co2 - 400)"},
  "record": ["air_temp", "humidity", "soil_moisture", "co2"]
})plant";

KnowledgeBase greenhouse() {
  const std::string path = std::string(NEVRA_SOURCE_DIR) + "/examples/greenhouse.nvb";
  std::FILE* in = std::fopen(path.c_str(), "r");
  if (!in) throw std::runtime_error("cannot open " + path);
  KnowledgeBase kb;
  const ReadResult result = read_fuzzy_system_file(in, kb, nullptr);
  if (!result.ok) throw std::runtime_error(path + ": " + result.reason);
  return kb;
}

// runs: 1 = the 8-bit engine alone, 2 = the 8-bit engine and the model.
void BM_GreenhouseLoop(benchmark::State& state) {
  const KnowledgeBase kb = greenhouse();
  const PlantResult plant = parse_plant(kGreenhousePlant);
  if (!plant.plant) throw std::runtime_error(plant.reason);
  for (auto _ : state) {
    auto controllers = standard_controllers(kb);
    controllers.resize(static_cast<std::size_t>(state.range(0)));
    std::string reason;
    const auto result = simulate(kb, *plant.plant, std::move(controllers), &reason);
    if (!result || result->t.size() != 10000) throw std::runtime_error(reason);
    benchmark::DoNotOptimize(result->runs.data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GreenhouseLoop)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nevra

BENCHMARK_MAIN();
