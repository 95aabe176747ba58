// The kernels on 32 rules per vector (AVX2). Every function here is
// compiled for AVX2 only, so the rest of the program stays baseline x86-64.
#if defined(__GNUC__) && !defined(__clang__)
// Vectors pass only between functions of this file, all built for the same
// instruction set, so GCC's note on the vector ABI does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#include <immintrin.h>

#include <cstring>

#include "inference/engine_kernels.h"

#define NEVRA_AVX2 __attribute__((target("avx2,popcnt")))

namespace nevra::engine_kernels {
namespace {

NEVRA_AVX2 __m256i load(const void* p) { return _mm256_load_si256(static_cast<const __m256i*>(p)); }
NEVRA_AVX2 void store(void* p, __m256i v) { _mm256_store_si256(static_cast<__m256i*>(p), v); }

// fuzzify_input two inputs at a time: lanes 0-7 the first, 8-15 the second.
NEVRA_AVX2 void fuzzify(const InputFields& f, const std::int16_t* x, int num_inputs,
                        std::int16_t* grades, Table* tables) {
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
  for (int i = 0; i < num_inputs; i += 2) {
    const __m256i xs = _mm256_set_m128i(_mm_set1_epi16(x[i + 1]), _mm_set1_epi16(x[i]));
    const __m256i d1 = _mm256_subs_epi16(xs, load(f.point1 + 8 * i));
    const __m256i below_point1 = _mm256_cmpgt_epi16(zero, d1);
    const __m256i rise_product = _mm256_mullo_epi16(
        _mm256_min_epi16(_mm256_max_epi16(d1, zero), c255), load(f.slope1 + 8 * i));
    __m256i rise = _mm256_min_epu16(rise_product, c255);
    rise = _mm256_andnot_si256(below_point1, _mm256_or_si256(rise, load(f.vertical_rise + 8 * i)));
    const __m256i d2 = _mm256_subs_epi16(xs, load(f.point2 + 8 * i));
    const __m256i above_point2 = _mm256_cmpgt_epi16(d2, zero);
    const __m256i fall_product =
        _mm256_mullo_epi16(_mm256_min_epi16(d2, c255), load(f.slope2 + 8 * i));
    const __m256i fall =
        _mm256_andnot_si256(load(f.vertical_fall + 8 * i), _mm256_subs_epu16(c255, fall_product));
    __m256i grade = _mm256_blendv_epi8(rise, fall, above_point2);
    grade = _mm256_and_si256(grade, load(f.in_use + 8 * i));
    store(grades + 8 * i, grade);
    store(tables + i, _mm256_packus_epi16(grade, c255));
  }
}

NEVRA_AVX2 void firing(int vectors, Strengths& out) {
  std::memset(out.firing_bits, 0, sizeof out.firing_bits);
  int count = 0;
  for (int v = 0; v < vectors; ++v) {
    const __m256i zero_lanes = _mm256_cmpeq_epi8(load(out.lanes + 32 * v), _mm256_setzero_si256());
    const auto bits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(zero_lanes));
    out.firing_bits[v / 2] |= std::uint64_t{bits} << (32 * (v % 2));
    count += _mm_popcnt_u32(bits);
  }
  out.firing = count;
}

NEVRA_AVX2 void strengths(const RuleTables& rules, const Table* tables, const std::uint8_t* columns,
                          int num_columns, const std::uint8_t* initial, Strengths& out) {
  const int vectors = (rules.num_rules + 31) / 32;
  // Up to four vectors (128 rules) at a time, so that each column's table
  // is broadcast once per pass.
  for (int v = 0; v < vectors; v += 4) {
    const int n_vectors = vectors - v < 4 ? vectors - v : 4;
    __m256i s[4];
    for (int k = 0; k < 4; ++k)
      s[k] = k < n_vectors ? load(initial + 32 * (v + k)) : _mm256_setzero_si256();
    for (int n = 0; n < num_columns; ++n) {
      const int c = columns[n];
      const __m256i table = _mm256_broadcastsi128_si256(
          _mm_load_si128(reinterpret_cast<const __m128i*>(tables[rules.column_input[c]])));
      const std::uint8_t* sel = rules.selectors[c] + 32 * v;
      for (int k = 0; k < 4; ++k)
        if (k < n_vectors)
          s[k] = _mm256_min_epu8(s[k], _mm256_shuffle_epi8(table, load(sel + 32 * k)));
    }
    for (int k = 0; k < n_vectors; ++k) store(out.lanes + 32 * (v + k), s[k]);
  }
  firing(vectors, out);
}

// Two vectors of 32 bytes folded into one: lane 0 the maxima of a's two
// halves, lane 1 those of b's.
NEVRA_AVX2 __m256i fold(__m256i a, __m256i b) {
  return _mm256_max_epu8(_mm256_permute2x128_si256(a, b, 0x20),
                         _mm256_permute2x128_si256(a, b, 0x31));
}

// One level of horizontal_max8: the byte maxima of a and b interleaved.
NEVRA_AVX2 __m256i level8(__m256i a, __m256i b) {
  return _mm256_max_epu8(_mm256_unpacklo_epi8(a, b), _mm256_unpackhi_epi8(a, b));
}

NEVRA_AVX2 __m256i level16(__m256i a, __m256i b) {
  return _mm256_max_epu8(_mm256_unpacklo_epi16(a, b), _mm256_unpackhi_epi16(a, b));
}

// Per 128-bit lane, the byte maximum of that lane of each of eight vectors,
// in the lane's low eight bytes.
NEVRA_AVX2 __m256i horizontal_max8(const __m256i (&v)[8]) {
  const __m256i v0123 = level16(level8(v[0], v[1]), level8(v[2], v[3]));
  const __m256i v4567 = level16(level8(v[4], v[5]), level8(v[6], v[7]));
  const __m256i pairs =
      _mm256_max_epu8(_mm256_unpacklo_epi32(v0123, v4567), _mm256_unpackhi_epi32(v0123, v4567));
  return _mm256_max_epu8(pairs, _mm256_srli_si256(pairs, 8));
}

// Two outputs at a time: for each membership function the masked maxima
// of both outputs are folded into one vector (lane 0 the first output,
// lane 1 the second), and eight such vectors reduce together.
NEVRA_AVX2 void accumulate(const RuleTables& rules, const Strengths& strengths, int first, int last,
                           std::uint8_t* acc) {
  const int vectors = (rules.num_rules + 31) / 32;
  for (int o = first; o < last; o += 2) {
    const bool pair = o + 1 < last;
    __m256i folded[kMaxOutputMfs];
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      const std::uint8_t* mask0 = rules.slot_masks[o * kMaxOutputMfs + m];
      const std::uint8_t* mask1 = rules.slot_masks[(pair ? o + 1 : o) * kMaxOutputMfs + m];
      __m256i max0 = _mm256_setzero_si256(), max1 = _mm256_setzero_si256();
      for (int v = 0; v < vectors; ++v) {
        const __m256i s = load(strengths.lanes + 32 * v);
        max0 = _mm256_max_epu8(max0, _mm256_and_si256(s, load(mask0 + 32 * v)));
        if (pair) max1 = _mm256_max_epu8(max1, _mm256_and_si256(s, load(mask1 + 32 * v)));
      }
      folded[m] = fold(max0, max1);
    }
    const __m256i reduced = horizontal_max8(folded);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(acc + o * kMaxOutputMfs),
                     _mm256_castsi256_si128(reduced));
    if (pair)
      _mm_storel_epi64(reinterpret_cast<__m128i*>(acc + (o + 1) * kMaxOutputMfs),
                       _mm256_extracti128_si256(reduced, 1));
  }
}

// Each firing rule's strength into all its slots at once: the 32 slot bits
// spread to 32 bytes of 0xFF or 0, masking the broadcast strength. Two
// accumulators, in turn, halve the chain of dependent maxima.
NEVRA_AVX2 __m256i firing_strength(const Strengths& strengths,
                                   const std::uint32_t* consequent_slots, std::uint32_t wanted,
                                   int r) {
  const __m256i byte_of_bit = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                               2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
  const __m256i spread = _mm256_shuffle_epi8(
      _mm256_set1_epi32(static_cast<int>(consequent_slots[r] & wanted)), byte_of_bit);
  const __m256i mask = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bit), bit);
  return _mm256_and_si256(mask, _mm256_set1_epi8(static_cast<char>(strengths.lanes[r])));
}

NEVRA_AVX2 void accumulate_firing(const RuleTables& rules, const Strengths& strengths,
                                  const std::uint32_t* consequent_slots, std::uint32_t wanted,
                                  std::uint8_t* acc) {
  __m256i max0 = _mm256_setzero_si256(), max1 = _mm256_setzero_si256();
  for (int w = 0; w * 64 < rules.num_rules; ++w) {
    std::uint64_t bits = strengths.firing_bits[w];
    while (bits != 0) {
      max0 = _mm256_max_epu8(max0, firing_strength(strengths, consequent_slots, wanted,
                                                   64 * w + __builtin_ctzll(bits)));
      bits &= bits - 1;
      if (bits == 0) break;
      max1 = _mm256_max_epu8(max1, firing_strength(strengths, consequent_slots, wanted,
                                                   64 * w + __builtin_ctzll(bits)));
      bits &= bits - 1;
    }
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc), _mm256_max_epu8(max0, max1));
}

}  // namespace

const KernelSet kAvx2Kernels = {"avx2", 32,        true,       fuzzify,          5, 5.4, 1.6,
                                0,      strengths, accumulate, accumulate_firing};

}  // namespace nevra::engine_kernels
