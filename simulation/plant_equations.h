// A plant file's expressions compiled against their symbols, for one run of
// the loop. Each expression sees:
//   setpoint            the parameters, t and dt;
//   controller inputs   those, the setpoint, every state and prev_<state>;
//   derivatives         those, and the controller outputs by output name.
// The time t is the start of the step for the setpoint and the controller
// inputs, and the stage time of the integration method for the derivatives.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "simulation/plant_file.h"

namespace mu {
class Parser;
}

namespace nevra {

class PlantEquations {
 public:
  // Compiles every expression of `plant`. `input_names` are the
  // controller's inputs in order: each must have exactly one expression in
  // the file, and the file names no other. `output_names` are its outputs:
  // those that are names (a letter or _ then letters, digits, _) can be
  // used in derivatives. On failure returns nullptr and sets *reason,
  // naming the expression ("derivatives.level \"lvel * 2\": Unexpected
  // token ...") or the name that clashes.
  static std::unique_ptr<PlantEquations> compile(const PlantFile& plant,
                                                 const std::vector<std::string>& input_names,
                                                 const std::vector<std::string>& output_names,
                                                 std::string* reason);
  ~PlantEquations();
  PlantEquations(const PlantEquations&) = delete;
  PlantEquations& operator=(const PlantEquations&) = delete;

  // The setpoint at time t.
  double setpoint(double t);

  // Starts a step at time t: the states, their values one step earlier and
  // the setpoint that the controller inputs and the derivatives see until
  // the next step.
  void begin_step(double t, std::span<const double> states, std::span<const double> prev,
                  double setpoint);
  // The controller inputs at the start of the step, in the order of
  // input_names. REQUIRES: inputs.size() == input_names.size().
  void controller_inputs(std::span<double> inputs);
  // The name of controller input i, in the order of input_names.
  const std::string& input_name(std::size_t i) const { return input_names_[i]; }
  // The controller outputs the derivatives see, in the order of output_names.
  void hold_outputs(std::span<const double> outputs);
  // The derivatives at stage time t and states x. REQUIRES: x and dx hold
  // one value per state.
  void derivatives(double t, std::span<const double> x, std::span<double> dx);

 private:
  PlantEquations() = default;

  // The values every parser reads, at fixed places: t, dt, setpoint, then
  // the parameters, the states, prev_<state> and the outputs.
  std::unique_ptr<double[]> values_;
  std::size_t num_states_ = 0, num_outputs_ = 0;
  std::vector<std::string> input_names_;
  double* t_ = nullptr;
  double* setpoint_ = nullptr;
  double* states_ = nullptr;
  double* prev_ = nullptr;
  double* outputs_ = nullptr;
  std::unique_ptr<mu::Parser> setpoint_parser_;
  // Each group of expressions is also compiled as one list ("e1, e2, ...")
  // that a single evaluation computes whole; the single ones name the
  // expression when an evaluation fails.
  std::vector<std::unique_ptr<mu::Parser>> input_parsers_;  // in the order of input_names
  std::vector<std::unique_ptr<mu::Parser>> derivative_parsers_;
  std::unique_ptr<mu::Parser> inputs_list_, derivatives_list_;

  friend class PlantEquationsCompiler;
};

}  // namespace nevra
