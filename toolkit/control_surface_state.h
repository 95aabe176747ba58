// The control surface state shared by the axes and constant dialogs and
// every surface window.
#pragma once

#include <cstdint>

#include "inference/control_surface.h"

namespace nevra {

struct ControlSurfaceState {
  std::int16_t axis_input = 0;
  std::int16_t axis_output = 0;
  bool cancelled = false;
  bool asking_for_inputs = false;
  std::int16_t asked_variable = 0;
  SurfaceSamples surface = {};
  std::int16_t plotted_input = 0;
  std::int16_t plotted_output = 0;
};

}  // namespace nevra
