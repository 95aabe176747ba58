/*
 * Works out where a scroll action or a drag takes a value, storing nothing itself.
 */
#include "toolkit/value_scroll.h"

#include <algorithm>
#include <cstdlib>

#include "kb/range_clamp.h"
#include "kb/scaled_domain.h"

namespace nevra {

// A range of 0..255 gives 25; 0..5 divides to 0 and is raised to 1, so paging still moves.
int page_step_of(int min, int max) { return std::max(std::abs(max - min) / 10, 1); }

int scrolled_value(const ControlData& c, int value, int page_step) {
  switch (c.scroll) {
    case ScrollAction::line_up:
      return value - 1;
    case ScrollAction::line_down:
      return value + 1;
    case ScrollAction::page_up:
      return value - page_step;
    case ScrollAction::page_down:
      return value + page_step;
    case ScrollAction::thumb:
    case ScrollAction::thumb_track:
      return c.thumb_pos;
    default:
      return value;
  }
}

std::int16_t crisp_under_drag(int scaled, std::int16_t min, std::int16_t max) {
  // Clamping precedes the narrowing cast: 70000 becomes 255 instead of wrapping to 4464.
  return to_crisp(static_cast<std::int16_t>(clamp_into(scaled, 0, 255)), min, max);
}

}  // namespace nevra
