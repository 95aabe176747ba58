// The plots of the Simulation window: the recorded states and the setpoint
// over time above, the controller outputs below. Each run has its own pen:
// the 8-bit run solid, the model run dotted, the original thin; each state
// or output its own colour, named in the legend above its plot. A red line
// marks the time the readout shows.
#pragma once

#include <string>

#include "simulation/simulation.h"
#include "toolkit/toolkit.h"

namespace nevra {

// Clears the client area and draws both plots of `result` with the
// cursor at series index `cursor` (none when out of range). Without a
// result (empty series) only the frames are drawn.
void draw_simulation_plots(Toolkit& tk, Window win, const SimulationResult& result, int cursor);

// The colour of state or output k in both plots and the legend.
Color simulation_series_color(std::size_t k);

// The series index nearest to window x, for a result with `steps` steps;
// clamped into 0..steps-1. REQUIRES: steps > 0.
int series_index_at(int x, int steps);

// "t = 1.2  setpoint 50 | 8bit level 48.2 valve 3 | model ..." at index k.
std::string readout_text(const SimulationResult& result, int k);

}  // namespace nevra
