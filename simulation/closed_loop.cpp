/*
 * Advances a plant and its controller together, one time step per call, and records the values
 * used. Data passes from setpoint to controller inputs, controller outputs, integration and
 * recording. The equations object keeps the current values between these calls, so begin_step must
 * come before controller_inputs, and hold_outputs before the integration.
 */
#include "simulation/closed_loop.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace nevra {

// Only a reference to plant is kept, so plant must outlive this object.
ClosedLoop::ClosedLoop(const PlantFile& plant, std::unique_ptr<PlantEquations> equations,
                       Controller controller, std::size_t num_inputs, std::size_t num_outputs)
    : plant_(plant),
      equations_(std::move(equations)),
      controller_(std::move(controller)),
      integrator_(plant.method, plant.states.size()),
      inputs_(num_inputs),
      held_outputs_(num_outputs, 0.0) {
  for (const NamedValue& state : plant.states) states_.push_back(state.value);
  // In the first step the previous states equal the initial ones.
  prev_ = states_;
  const auto steps = static_cast<std::size_t>(plant.steps);
  series_.setpoint.reserve(steps);
  series_.states.resize(plant.record.size());
  for (auto& values : series_.states) values.reserve(steps);
  series_.outputs.resize(num_outputs);
  for (auto& values : series_.outputs) values.reserve(steps);
}

bool ClosedLoop::fail(const std::string& what, std::string* reason) const {
  if (reason) {
    char when[64];
    std::snprintf(when, sizeof when, "step %d (t = %g): ", steps_done_, steps_done_ * plant_.dt);
    *reason = when + what;
  }
  return false;
}

bool ClosedLoop::step(std::string* reason) {
  // Multiplying the step count avoids the rounding error that repeated adding of dt would build
  // up.
  const double t = steps_done_ * plant_.dt;
  try {
    const double setpoint = equations_->setpoint(t);
    if (!std::isfinite(setpoint)) return fail("the setpoint is not finite", reason);
    equations_->begin_step(t, states_, prev_, setpoint);
    equations_->controller_inputs(inputs_);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      if (!std::isfinite(inputs_[i])) {
        return fail("controller input \"" + equations_->input_name(i) + "\" is not finite", reason);
      }
    }
    const ControllerOutputs outputs = controller_(inputs_);
    for (std::size_t o = 0; o < held_outputs_.size(); ++o) {
      if (outputs[o] && !std::isfinite(*outputs[o]))
        return fail("controller output " + std::to_string(o) + " is not finite", reason);
      if (outputs[o]) held_outputs_[o] = *outputs[o];
    }
    equations_->hold_outputs(held_outputs_);

    // Saved before the integrator overwrites states_, so that the next step sees the states from
    // one dt earlier.
    prev_ = states_;
    integrator_.step(t, plant_.dt, states_,
                     [this](double at, std::span<const double> x, std::span<double> dx) {
                       equations_->derivatives(at, x, dx);
                     });
    // A failure here leaves the bad values in states_; only the series stay at the last good step.
    for (std::size_t k = 0; k < states_.size(); ++k) {
      if (!std::isfinite(states_[k]))
        return fail("state \"" + plant_.states[k].name + "\" is not finite", reason);
    }

    series_.setpoint.push_back(setpoint);
    for (std::size_t r = 0; r < plant_.record.size(); ++r)
      series_.states[r].push_back(states_[plant_.record[r]]);
    for (std::size_t o = 0; o < held_outputs_.size(); ++o)
      series_.outputs[o].push_back(held_outputs_[o]);
  } catch (const std::runtime_error& error) {
    // Failed expressions arrive from PlantEquations as runtime_error; other exception types pass
    // on to the caller.
    return fail(error.what(), reason);
  }
  ++steps_done_;
  return true;
}

}  // namespace nevra
