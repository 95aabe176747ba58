// The mechanics every window that moves one value with a scroll bar and a
// drag shares: where a scroll action takes the value, the page step, and
// the value under the mouse during a drag.
#pragma once

#include <cstdint>

#include "toolkit/toolkit.h"

namespace nevra {

// A tenth of the range min..max (either way round), at least 1.
int page_step_of(int min, int max);

// The value scroll action `c` moves `value` to: one unit per line,
// `page_step` per page, the thumb's position for a thumb action; any other
// action leaves it. Not clamped.
int scrolled_value(const ControlData& c, int value, int page_step);

// The crisp value at scaled position `scaled` of a plot of min..max. A drag
// beyond the plot is clamped anyway; keeping the scaled value in 0..255
// also keeps the conversion from wrapping on wide ranges.
std::int16_t crisp_under_drag(int scaled, std::int16_t min, std::int16_t max);

}  // namespace nevra
