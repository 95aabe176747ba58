/*
 * Steps one closed loop per controller through the same plant and gathers their series into one
 * result. Simulation::create compiles the equations and builds the loops, advance moves every loop
 * by one step before any takes the next, and result can be called at any point between. The shared
 * step counter covers only steps that all runs completed, and result cuts every series to it. A
 * failure is remembered and ends all further stepping.
 */
#include "simulation/simulation.h"

#include <algorithm>
#include <cmath>

namespace nevra {
namespace {

std::vector<std::string> input_names(const KnowledgeBase& kb) {
  std::vector<std::string> names;
  for (int i = 0; i < kb.num_inputs; ++i) names.emplace_back(kb.input_name(i));
  return names;
}

std::vector<std::string> output_names(const KnowledgeBase& kb) {
  std::vector<std::string> names;
  for (int o = 0; o < kb.num_outputs; ++o) names.emplace_back(kb.output_name(o));
  return names;
}

double max_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    largest = std::max(largest, std::abs(a[k] - b[k]));
  return largest;
}

// Returns -1 when there is no run of that name.
int run_index(const std::vector<std::string>& names, const char* name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace

// Equations are compiled once per controller because they hold the current states and outputs of
// their run, so two loops cannot share them. The loops are given the simulation's own copy of the
// plant, not the caller's.
std::unique_ptr<Simulation> Simulation::create(const KnowledgeBase& kb, const PlantFile& plant,
                                               std::vector<NamedController> controllers,
                                               std::string* reason) {
  auto simulation = std::unique_ptr<Simulation>(new Simulation(plant));
  const std::vector<std::string> inputs = input_names(kb);
  simulation->output_names_ = output_names(kb);
  for (NamedController& named : controllers) {
    auto equations =
        PlantEquations::compile(simulation->plant_, inputs, simulation->output_names_, reason);
    if (!equations) return nullptr;
    simulation->run_names_.push_back(named.name);
    simulation->loops_.push_back(std::make_unique<ClosedLoop>(
        simulation->plant_, std::move(equations), std::move(named.controller), inputs.size(),
        simulation->output_names_.size()));
  }
  return simulation;
}

// Negative max_steps counts as 0, and the target never passes the plant's end: with 590 of 600
// steps done, asking for 50 runs 10. After a failure every later call returns false without
// stepping.
bool Simulation::advance(int max_steps) {
  if (!error_.empty()) return false;
  const int until = std::min(plant_.steps, steps_done_ + std::max(max_steps, 0));
  // The counter rises only after the inner loop has finished. If the second run fails with 10
  // steps done, the first already holds 11 values and the counter stays at 10.
  for (; steps_done_ < until; ++steps_done_) {
    for (std::size_t r = 0; r < loops_.size(); ++r) {
      std::string reason;
      if (!loops_[r]->step(&reason)) {
        error_ = run_names_[r] + " run, " + reason;
        return false;
      }
    }
  }
  return true;
}

SimulationResult Simulation::result() const {
  SimulationResult result;
  result.run_names = run_names_;
  for (const int k : plant_.record) result.state_names.push_back(plant_.states[k].name);
  result.output_names = output_names_;
  // Each time is a product and not a running sum, so rounding errors do not build up over a long
  // run.
  for (int k = 0; k < steps_done_; ++k) result.t.push_back((k + 1) * plant_.dt);
  for (const auto& loop : loops_) {
    RunSeries series = loop->series();
    // A run that failed at a step has one step less than the others.
    series.setpoint.resize(steps_done_);
    for (auto& values : series.states) values.resize(steps_done_);
    for (auto& values : series.outputs) values.resize(steps_done_);
    result.runs.push_back(std::move(series));
  }
  // What follows reads the last setpoint and the first run, so both must exist. Before the first
  // step the summary therefore stays empty.
  if (steps_done_ == 0 || result.runs.empty()) return result;

  // The setpoint expression sees only parameters, t and dt, so every run has the same series and
  // the first can stand for all.
  result.setpoint = result.runs[0].setpoint;
  const std::size_t change = last_setpoint_change(result.setpoint);
  result.final_setpoint = result.setpoint.back();
  // Index k is the step that starts at k dt, so a change at index 300 with dt 0.1 is at time 30.
  // The states at that index belong to the step's end, 30.1.
  result.setpoint_change_time = static_cast<double>(change) * plant_.dt;
  const int eight_bit = run_index(run_names_, "8bit"), model = run_index(run_names_, "model");
  // `s` counts recorded states, while record[s] is the place in the plant's full list. With record
  // {2, 0}, s = 0 takes its initial value from states[2].
  for (std::size_t s = 0; s < plant_.record.size(); ++s) {
    StateSummary summary;
    if (eight_bit >= 0 && model >= 0)
      summary.max_difference =
          max_difference(result.runs[eight_bit].states[s], result.runs[model].states[s]);
    const double initial = plant_.states[plant_.record[s]].value;
    for (const RunSeries& run : result.runs)
      summary.runs.push_back(step_response(run.states[s], result.setpoint, initial, plant_.dt));
    result.summary.push_back(summary);
  }
  return result;
}

// result() finds the pair to compare by these exact names; renaming one here leaves max_difference
// at 0.
std::vector<NamedController> standard_controllers(const KnowledgeBase& kb) {
  std::vector<NamedController> controllers;
  controllers.push_back({"8bit", eight_bit_controller(kb)});
  controllers.push_back({"model", float_model_controller(kb)});
  return controllers;
}

// All or nothing: when a run fails, the series up to that step are dropped with the simulation. A
// caller that wants them has to use Simulation itself.
std::optional<SimulationResult> simulate(const KnowledgeBase& kb, const PlantFile& plant,
                                         std::vector<NamedController> controllers,
                                         std::string* reason) {
  auto simulation = Simulation::create(kb, plant, std::move(controllers), reason);
  if (!simulation) return std::nullopt;
  if (!simulation->advance(plant.steps)) {
    if (reason) *reason = simulation->error();
    return std::nullopt;
  }
  return simulation->result();
}

}  // namespace nevra
