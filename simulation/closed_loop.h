// One run of a controller in the loop with a plant, step by step.
//
// Step k starts at t = k dt: the setpoint and the controller inputs are
// computed from the states at that time, the controller evaluates them,
// and its outputs are held while the states integrate their derivatives up
// to (k + 1) dt. An output the controller gives no value for keeps the
// value it had in the step before (0 before the first). Series index k
// holds the states at (k + 1) dt and the setpoint and outputs used during
// step k.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simulation/controller.h"
#include "simulation/integrator.h"
#include "simulation/plant_equations.h"
#include "simulation/plant_file.h"

namespace nevra {

struct RunSeries {
  std::vector<double> setpoint;              // one value per step
  std::vector<std::vector<double>> states;   // per recorded state, one value per step
  std::vector<std::vector<double>> outputs;  // per controller output, one value per step
};

class ClosedLoop {
 public:
  // REQUIRES: equations compiled from plant for a controller with
  // num_inputs inputs and num_outputs outputs (at most kMaxOutputs).
  ClosedLoop(const PlantFile& plant, std::unique_ptr<PlantEquations> equations,
             Controller controller, std::size_t num_inputs, std::size_t num_outputs);

  // Runs the next step. Returns false, and sets *reason naming the step
  // ("step 12 (t = 1.2): state \"level\" is not finite"), when the
  // setpoint, a controller input or a state is NaN or infinite, or an
  // expression fails; the series then end with the last good step.
  bool step(std::string* reason);

  int steps_done() const { return steps_done_; }
  const RunSeries& series() const { return series_; }

 private:
  bool fail(const std::string& what, std::string* reason) const;

  const PlantFile& plant_;
  std::unique_ptr<PlantEquations> equations_;
  Controller controller_;
  Integrator integrator_;
  std::vector<double> states_, prev_, inputs_, held_outputs_;
  int steps_done_ = 0;
  RunSeries series_;
};

}  // namespace nevra
