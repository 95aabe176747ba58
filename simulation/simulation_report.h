// A simulation's series and summary as text: CSV, JSON and the summary a
// person reads. Numbers are written in the shortest form that reads back
// to the same double.
#pragma once

#include <string>

#include "simulation/simulation.h"

namespace nevra {

// One row per step: t, setpoint, then RUN.NAME for every run, its recorded
// states and then its controller outputs.
std::string simulation_csv(const SimulationResult& result);

// {"t":[...], "setpoint":[...], "runs":{RUN:{"states":{NAME:[...]},
// "outputs":{NAME:[...]}}}, "summary":{STATE:{"max_difference":x,
// "runs":{RUN:{"overshoot":x, "settling_time":x|null,
// "steady_state_error":x}}}}}
std::string simulation_json(const SimulationResult& result);

// Per recorded state: the 8-bit/model difference and a table of the step
// response figures of each run.
std::string simulation_summary(const SimulationResult& result);

}  // namespace nevra
