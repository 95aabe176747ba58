// The 8-bit image of a variable's range that all evaluation works in, and
// the point/slope encoding of input membership functions.
//
// Rounding to single precision happens exactly at the steps the target's
// arithmetic rounds (marked single(...) below); everything between those
// steps is computed in double. Differences are taken in 32 bits, so every
// range that fits 16 bits gives the 16-bit results, and wider ranges do not
// wrap.
#pragma once

#include <cstdint>

#include "kb/knowledge_base.h"

namespace nevra {

using ScaledValue = std::int16_t;

// Rounds half away from zero: 2.5 -> 3, -2.5 -> -3, -0.4 -> 0. Keeps the
// low 16 bits of the result.
std::int16_t round_half_away(float v);

// x in min..max -> 0..255: round_half_away(single((x - min) * single(255 / d)))
// with d = max - min, taken as 1 when it is 0. No clamping.
ScaledValue to_scaled(std::int16_t x, std::int16_t min, std::int16_t max);

// s in 0..255 -> min..max: round_half_away(single(s * single(d / 255) + min)).
std::int16_t to_crisp(std::int16_t s, std::int16_t min, std::int16_t max);

// Field 0 point1, 1 slope1, 2 point2, 3 slope2 of membership function m of
// input i, from its points and the input's range.
std::int16_t encode_input_mf(const KnowledgeBase& kb, int i, int m, int field);

// Recomputes the scaled fields of every membership function in use; slots
// beyond the counts keep what they hold.
void rescale_knowledge_base(KnowledgeBase& kb);

}  // namespace nevra
