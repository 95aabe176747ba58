// One step of an explicit integrator for x' = f(t, x).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "simulation/plant_file.h"

namespace nevra {

// f(t, x, dx) stores the derivatives at time t and states x into dx.
using DerivativeFunction =
    std::function<void(double t, std::span<const double> x, std::span<double> dx)>;

class Integrator {
 public:
  Integrator(IntegrationMethod method, std::size_t num_states);

  // Advances x from t to t + dt: forward Euler (one evaluation of f), or
  // the classical fourth-order Runge-Kutta (four, at t, t + dt/2, t + dt/2
  // and t + dt). REQUIRES: x.size() == num_states.
  void step(double t, double dt, std::span<double> x, const DerivativeFunction& f);

 private:
  IntegrationMethod method_;
  std::vector<double> k1_, k2_, k3_, k4_, stage_;
};

}  // namespace nevra
