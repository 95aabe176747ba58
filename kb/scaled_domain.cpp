/*
 * Maps values between a variable's own range and the 0..255 scale, and derives the stored
 * point/slope form of input membership functions. rescale_knowledge_base drives the rest: it takes
 * points and ranges from the KnowledgeBase, passes input functions through encode_input_mf and
 * point 0 of output functions through to_scaled, and writes the results back into the same object.
 */
#include "kb/scaled_domain.h"

#include <cmath>

namespace nevra {
namespace {

// Truncates toward zero and keeps the low 16 bits, as the target's
// integer conversion does.
std::int16_t truncate16(double v) {
  // Going through 64 bits makes the wrap well defined where a direct double-to-16-bit conversion
  // would not be: 40000.0 becomes -25536.
  return static_cast<std::int16_t>(static_cast<std::int64_t>(std::trunc(v)));
}

float single(double v) { return static_cast<float>(v); }

// The edge slope between two scaled positions: 0 for a vertical edge,
// otherwise 255 / width capped at 255, rounded by adding 0.5.
std::int16_t edge_slope(float from, float to) {
  if (from == to) return 0;
  float q = single(255.0 / (static_cast<double>(to) - static_cast<double>(from)));
  if (!(q < 255.0f)) q = 255.0f;
  return truncate16(static_cast<double>(q) + 0.5);
}

}  // namespace

std::int16_t round_half_away(float v) {
  if (v < 0) return static_cast<std::int16_t>(-truncate16(-static_cast<double>(v) + 0.5));
  return truncate16(static_cast<double>(v) + 0.5);
}

ScaledValue to_scaled(std::int16_t x, std::int16_t min, std::int16_t max) {
  std::int32_t d = std::int32_t{max} - min;
  if (d == 0) d = 1;
  const float factor = single(255.0 / d);
  // For 50 in 0..100 the product lies just under 127.5, and this rounding to single makes it
  // exactly 127.5, so the result is 128; without it the result would be 127.
  const float v = single(static_cast<double>(std::int32_t{x} - min) * factor);
  return round_half_away(v);
}

std::int16_t to_crisp(std::int16_t s, std::int16_t min, std::int16_t max) {
  const float factor = single((std::int32_t{max} - min) / 255.0);
  const float v = single(static_cast<double>(s) * factor + min);
  return round_half_away(v);
}

std::int16_t encode_input_mf(const KnowledgeBase& kb, int i, int m, int field) {
  const std::int16_t min = kb.input_min(i);
  const std::int32_t d = std::int32_t{kb.input_max(i)} - min;
  const float factor = d == 0 ? 1.0f : single(255.0 / d);
  auto position = [&](int k) {
    return single(static_cast<double>(std::int32_t{kb.input_mf_point(i, m, k)} - min) * factor);
  };
  switch (field) {
    case 0:
      // Adds 0.5 whatever the sign, so a position of -2.5 gives -2 here, where round_half_away
      // gives -3.
      return truncate16(static_cast<double>(position(0)) + 0.5);
    case 1:
      // Slopes come from the unrounded positions, not from the rounded point fields.
      return edge_slope(position(0), position(1));
    case 2:
      return truncate16(static_cast<double>(position(2)) + 0.5);
    default:
      return edge_slope(position(2), position(3));
  }
}

void rescale_knowledge_base(KnowledgeBase& kb) {
  for (int i = 0; i < kb.num_inputs; ++i)
    for (int m = 0; m < kb.num_input_mfs[i]; ++m)
      for (int field = 0; field < kInputMfPoints; ++field)
        kb.set_input_mf_scaled(i, m, field, encode_input_mf(kb, i, m, field));
  for (int o = 0; o < kb.num_outputs; ++o) {
    const std::int16_t min = kb.output_min(o), max = kb.output_max(o);
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      kb.set_output_mf_scaled(o, m, 0, to_scaled(kb.output_mf_point(o, m, 0), min, max));
  }
}

}  // namespace nevra
