#include "simulation/step_response.h"

#include <algorithm>
#include <cmath>

namespace nevra {

std::size_t last_setpoint_change(std::span<const double> setpoint) {
  std::size_t start = setpoint.size();
  while (start > 1 && setpoint[start - 2] == setpoint.back()) --start;
  return setpoint.empty() ? 0 : start - 1;
}

StepResponse step_response(std::span<const double> values, std::span<const double> setpoint,
                           double initial, double dt) {
  const std::size_t start = last_setpoint_change(setpoint);
  const double target = setpoint.back();
  const double from = start == 0 ? initial : values[start - 1];
  const double step = target - from;
  const auto after = values.subspan(start);

  StepResponse response;
  for (const double v : after) {
    const double past = step > 0 ? v - target : step < 0 ? target - v : std::abs(v - target);
    response.overshoot = std::max(response.overshoot, past);
  }

  const double band = 0.02 * (step != 0 ? std::abs(step) : std::abs(target));
  const auto outside = [&](double v) { return std::abs(v - target) > band; };
  // The last sample outside the band; the state settles at the sample after it.
  const auto last_out = std::find_if(after.rbegin(), after.rend(), outside);
  if (last_out == after.rbegin()) {
    response.settling_time = std::nullopt;
  } else if (last_out == after.rend()) {
    // Inside from the first sample on: settled at once if it started inside.
    response.settling_time = outside(from) ? dt : 0.0;
  } else {
    const auto settled_at = static_cast<double>(after.rend() - last_out);  // samples up to it
    response.settling_time = (settled_at + 1) * dt;
  }
  response.steady_state_error = target - values.back();
  return response;
}

}  // namespace nevra
