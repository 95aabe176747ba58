// The colours of the two-input surface's heat map: a perceptually uniform
// map from dark blue-violet through teal to yellow (the viridis ramp), and a
// neutral grey, which the ramp never reaches, for "no output".
#pragma once

#include <cstdint>

#include "toolkit/toolkit.h"

namespace nevra {

inline constexpr Color kNoOutputGrey{150, 150, 150};

// The ramp at t in [0, 1] (clamped): 0 the darkest, 1 the brightest.
Color ramp_colour(double t);

// The colour of a scaled output sample: the ramp over 0..255, or the grey
// for NO_OUTPUT (any value outside 0..255).
Color sample_colour(std::int16_t sample);

// Black or white, whichever stands out on `background` (contour lines).
Color contrasting_colour(Color background);

}  // namespace nevra
