// The kernels on 16 rules per vector: SSE2, with the table lookups in
// SSSE3 (pshufb). Every function here is compiled for SSSE3 only, so the
// rest of the program stays baseline x86-64.
#include <tmmintrin.h>

#include <cstring>

#include "inference/engine_kernels.h"

#define NEVRA_SSSE3 __attribute__((target("ssse3")))

namespace nevra::engine_kernels {
namespace {

NEVRA_SSSE3 __m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
NEVRA_SSSE3 void store(void* p, __m128i v) { _mm_store_si128(static_cast<__m128i*>(p), v); }

// Firing bits and count of the blocks holding rules: a movemask per block,
// and zero lanes counted per byte lane (at most 16 per lane), then summed,
// as SSSE3 has no popcount instruction.
NEVRA_SSSE3 void firing(int blocks, Strengths& out) {
  std::memset(out.firing_bits, 0, sizeof out.firing_bits);
  __m128i zero_counts = _mm_setzero_si128();
  for (int b = 0; b < blocks; ++b) {
    const __m128i zero_lanes = _mm_cmpeq_epi8(load(out.lanes + 16 * b), _mm_setzero_si128());
    const auto bits = static_cast<std::uint16_t>(~_mm_movemask_epi8(zero_lanes));
    out.firing_bits[b / 4] |= std::uint64_t{bits} << (16 * (b % 4));
    zero_counts = _mm_sub_epi8(zero_counts, zero_lanes);
  }
  const __m128i sums = _mm_sad_epu8(zero_counts, _mm_setzero_si128());
  out.firing = 16 * blocks - (_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}

NEVRA_SSSE3 void strengths(const RuleTables& rules, const Table* tables,
                           const std::uint8_t* columns, int num_columns,
                           const std::uint8_t* initial, Strengths& out) {
  const int blocks = (rules.num_rules + 15) / 16;
  // Four blocks at a time, so that each column's table is loaded once per
  // four blocks.
  int b = 0;
  for (; b + 4 <= blocks; b += 4) {
    __m128i s0 = load(initial + 16 * b), s1 = load(initial + 16 * b + 16);
    __m128i s2 = load(initial + 16 * b + 32), s3 = load(initial + 16 * b + 48);
    for (int n = 0; n < num_columns; ++n) {
      const int c = columns[n];
      const __m128i table = load(tables[rules.column_input[c]]);
      const std::uint8_t* sel = rules.selectors[c] + 16 * b;
      s0 = _mm_min_epu8(s0, _mm_shuffle_epi8(table, load(sel)));
      s1 = _mm_min_epu8(s1, _mm_shuffle_epi8(table, load(sel + 16)));
      s2 = _mm_min_epu8(s2, _mm_shuffle_epi8(table, load(sel + 32)));
      s3 = _mm_min_epu8(s3, _mm_shuffle_epi8(table, load(sel + 48)));
    }
    store(out.lanes + 16 * b, s0);
    store(out.lanes + 16 * b + 16, s1);
    store(out.lanes + 16 * b + 32, s2);
    store(out.lanes + 16 * b + 48, s3);
  }
  for (; b < blocks; ++b) {
    __m128i strength = load(initial + 16 * b);
    for (int n = 0; n < num_columns; ++n) {
      const int c = columns[n];
      const __m128i looked_up =
          _mm_shuffle_epi8(load(tables[rules.column_input[c]]), load(rules.selectors[c] + 16 * b));
      strength = _mm_min_epu8(strength, looked_up);
    }
    store(out.lanes + 16 * b, strength);
  }
  firing(blocks, out);
}

// One level of horizontal_max8: the byte maxima of a and b interleaved.
NEVRA_SSSE3 __m128i level8(__m128i a, __m128i b) {
  return _mm_max_epu8(_mm_unpacklo_epi8(a, b), _mm_unpackhi_epi8(a, b));
}

NEVRA_SSSE3 __m128i level16(__m128i a, __m128i b) {
  return _mm_max_epu8(_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b));
}

// The byte maximum of each of eight vectors, in the low eight bytes: the
// vectors are interleaved and reduced together, a level at a time.
NEVRA_SSSE3 __m128i horizontal_max8(const __m128i (&v)[8]) {
  const __m128i v0123 = level16(level8(v[0], v[1]), level8(v[2], v[3]));
  const __m128i v4567 = level16(level8(v[4], v[5]), level8(v[6], v[7]));
  const __m128i pairs =
      _mm_max_epu8(_mm_unpacklo_epi32(v0123, v4567), _mm_unpackhi_epi32(v0123, v4567));
  return _mm_max_epu8(pairs, _mm_srli_si128(pairs, 8));
}

NEVRA_SSSE3 void accumulate(const RuleTables& rules, const Strengths& strengths, int first,
                            int last, std::uint8_t* acc) {
  const int blocks = (rules.num_rules + 15) / 16;
  for (int o = first; o < last; ++o) {
    __m128i max[kMaxOutputMfs];
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      const std::uint8_t* mask = rules.slot_masks[o * kMaxOutputMfs + m];
      max[m] = _mm_setzero_si128();
      for (int b = 0; b < blocks; ++b)
        max[m] = _mm_max_epu8(max[m],
                              _mm_and_si128(load(strengths.lanes + 16 * b), load(mask + 16 * b)));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(acc + o * kMaxOutputMfs), horizontal_max8(max));
  }
}

}  // namespace

const KernelSet kSsse3Kernels = {
    "ssse3", 16,        true,       fuzzify_each_input,      5, 7.2, 1.5,
    1.1,     strengths, accumulate, accumulate_firing_scalar};

}  // namespace nevra::engine_kernels
