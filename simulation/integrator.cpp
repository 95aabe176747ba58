/*
 * Moves a state vector forward by one explicit step, reusing its slope buffers from step to step.
 */
#include "simulation/integrator.h"

namespace nevra {

Integrator::Integrator(IntegrationMethod method, std::size_t num_states)
    : method_(method),
      k1_(num_states),
      k2_(num_states),
      k3_(num_states),
      k4_(num_states),
      stage_(num_states) {}

void Integrator::step(double t, double dt, std::span<double> x, const DerivativeFunction& f) {
  const std::size_t n = x.size();
  f(t, x, k1_);
  if (method_ == IntegrationMethod::euler) {
    for (std::size_t k = 0; k < n; ++k) x[k] += dt * k1_[k];
    return;
  }
  // Each trial state starts again from x, which must stay unchanged until the final sum.
  const auto stage = [&](const std::vector<double>& slope, double fraction) {
    for (std::size_t k = 0; k < n; ++k) stage_[k] = x[k] + fraction * dt * slope[k];
  };
  stage(k1_, 0.5);
  f(t + 0.5 * dt, stage_, k2_);
  stage(k2_, 0.5);
  f(t + 0.5 * dt, stage_, k3_);
  stage(k3_, 1.0);
  f(t + dt, stage_, k4_);
  // The weights add up to 6: a constant slope of 2 with dt 0.3 gives 0.05 * 12 = 0.6.
  for (std::size_t k = 0; k < n; ++k)
    x[k] += dt / 6.0 * (k1_[k] + 2.0 * k2_[k] + 2.0 * k3_[k] + k4_[k]);
}

}  // namespace nevra
