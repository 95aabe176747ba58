// The figures an engineer reads off a step response, for one state of one
// run against the setpoint.
//
// The response is measured over the last stretch of constant setpoint
// (the whole run when the setpoint never changes): the step goes from the
// state's value when the setpoint took its final value to that final value.
#pragma once

#include <optional>
#include <span>

namespace nevra {

struct StepResponse {
  // How far the state went past the final setpoint in the direction of
  // the step, in the state's units; 0 when it never did. With no step (the
  // state already at the setpoint) the largest distance from it.
  double overshoot = 0;
  // Time from the last setpoint change until the state stays within 2 % of
  // the step (of the setpoint when there is no step) of the final setpoint;
  // nothing when the last value is still outside.
  std::optional<double> settling_time;
  // Final setpoint minus the last value.
  double steady_state_error = 0;
};

// Where the last stretch of constant setpoint begins: the first index from
// which every setpoint equals the last one (0 for an empty series).
std::size_t last_setpoint_change(std::span<const double> setpoint);

// values[k] and setpoint[k] as the series of a run hold them: the state at
// (k + 1) dt, the setpoint during step k; `initial` the state at t = 0.
// REQUIRES: values and setpoint have the same, non-zero size.
StepResponse step_response(std::span<const double> values, std::span<const double> setpoint,
                           double initial, double dt);

}  // namespace nevra
