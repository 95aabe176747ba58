/*
 * Turns a number into a colour by interpolating between neighbouring entries of a fixed table;
 * samples outside 0..255 get the grey instead.
 */
#include "views/heat_map_colours.h"

#include <algorithm>
#include <cmath>

namespace nevra {
namespace {

// The ramp at nine evenly spaced points; linear between them.
constexpr Color kRamp[] = {
    {68, 1, 84},    {72, 40, 120},  {62, 73, 137},  {49, 104, 142}, {38, 130, 142},
    {31, 158, 137}, {53, 183, 121}, {109, 205, 89}, {253, 231, 37},
};
constexpr int kRampSteps = static_cast<int>(std::size(kRamp)) - 1;

std::uint8_t mix(std::uint8_t a, std::uint8_t b, double f) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
}

}  // namespace

Color ramp_colour(double t) {
  const double position = std::clamp(t, 0.0, 1.0) * kRampSteps;
  // At t = 1 the position is 8; capping k at 7 with f = 1 gives the last entry without reading
  // past the table.
  const int k = std::min(static_cast<int>(position), kRampSteps - 1);
  const double f = position - k;
  const Color a = kRamp[k], b = kRamp[k + 1];
  return {mix(a.r, b.r, f), mix(a.g, b.g, f), mix(a.b, b.b, f)};
}

Color sample_colour(std::int16_t sample) {
  if (sample < 0 || sample > 255) return kNoOutputGrey;
  return ramp_colour(sample / 255.0);
}

Color contrasting_colour(Color background) {
  // The weights add up to 1000, hence the scaled threshold.
  const int luma = 299 * background.r + 587 * background.g + 114 * background.b;
  return luma > 128 * 1000 ? kBlack : kWhite;
}

}  // namespace nevra
