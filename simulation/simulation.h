// The knowledge base's controllers run side by side in the loop with one
// plant: each run integrates its own copy of the states. Runs advance in
// step with each other, a few steps at a time, so that a window can show
// progress and stop a long run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"
#include "simulation/closed_loop.h"
#include "simulation/controller.h"
#include "simulation/plant_file.h"
#include "simulation/step_response.h"

namespace nevra {

struct NamedController {
  std::string name;  // "8bit", "model", "original"
  Controller controller;
};

struct StateSummary {
  // Largest |8-bit - model| over the run; 0 without both runs.
  double max_difference = 0;
  std::vector<StepResponse> runs;  // in the order of the runs
};

struct SimulationResult {
  std::vector<std::string> run_names;
  std::vector<std::string> state_names;   // the recorded states
  std::vector<std::string> output_names;  // the controller's outputs
  std::vector<double> t;                  // (k + 1) dt: the time of the states at index k
  std::vector<double> setpoint;           // during step k
  std::vector<RunSeries> runs;            // in the order of run_names
  std::vector<StateSummary> summary;      // per recorded state
  double final_setpoint = 0;
  double setpoint_change_time = 0;  // when the setpoint took its final value
};

class Simulation {
 public:
  // Compiles the plant for each controller (inputs and outputs named as
  // kb's). Returns nullptr and sets *reason when the plant does not suit
  // the knowledge base or an expression is refused.
  static std::unique_ptr<Simulation> create(const KnowledgeBase& kb, const PlantFile& plant,
                                            std::vector<NamedController> controllers,
                                            std::string* reason);

  // Runs up to max_steps further steps of every run. Returns false when a
  // run stopped on a value that is not finite; error() then says which run
  // and which step.
  bool advance(int max_steps);

  int steps_done() const { return steps_done_; }
  int total_steps() const { return plant_.steps; }
  bool finished() const { return steps_done_ == plant_.steps; }
  const std::string& error() const { return error_; }

  // The series so far and their summary.
  SimulationResult result() const;

 private:
  explicit Simulation(const PlantFile& plant) : plant_(plant) {}

  PlantFile plant_;
  std::vector<std::string> run_names_, output_names_;
  std::vector<std::unique_ptr<ClosedLoop>> loops_;
  int steps_done_ = 0;
  std::string error_;
};

// The 8-bit engine and the float model of kb, named "8bit" and "model".
std::vector<NamedController> standard_controllers(const KnowledgeBase& kb);

// Runs every step at once. On failure returns nothing and sets *reason.
std::optional<SimulationResult> simulate(const KnowledgeBase& kb, const PlantFile& plant,
                                         std::vector<NamedController> controllers,
                                         std::string* reason);

}  // namespace nevra
