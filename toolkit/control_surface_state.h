// The control surface state shared by the axes dialog, the sweep and every
// surface window.
#pragma once

#include <cstdint>

#include "inference/control_surface.h"

namespace nevra {

struct ControlSurfaceState {
  std::int16_t axis_input = 0;
  std::int16_t axis_output = 0;
  bool cancelled = false;
  SurfaceSamples surface = {};
  std::int16_t plotted_input = 0;
  std::int16_t plotted_output = 0;
};

}  // namespace nevra
