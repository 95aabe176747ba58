// The kernels on 64 rules per vector (AVX-512 BW), with the slot masks as
// mask registers. Every function here is compiled for AVX-512 only, so the
// rest of the program stays baseline x86-64.
#if defined(__GNUC__) && !defined(__clang__)
// Vectors pass only between functions of this file, all built for the same
// instruction set, so GCC's note on the vector ABI does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
// GCC 12 also warns about the deliberately undefined vectors inside its own
// AVX-512 intrinsics.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <cstring>

#include "inference/engine_kernels.h"

#define NEVRA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx2,popcnt")))

namespace nevra::engine_kernels {
namespace {

NEVRA_AVX512 __m512i load(const void* p) { return _mm512_load_si512(p); }

// fuzzify_input four inputs at a time, lanes 8 * k .. 8 * k + 7 input k.
NEVRA_AVX512 void fuzzify(const InputFields& f, const std::int16_t* x, int num_inputs,
                          std::int16_t* grades, Table* tables) {
  const __m512i zero = _mm512_setzero_si512(), c255 = _mm512_set1_epi16(255);
  const __m512i all_x =
      _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x)));
  for (int i = 0; i < num_inputs; i += 4) {
    // Lane l takes x[i + l / 8].
    const __m512i which =
        _mm512_add_epi16(_mm512_set1_epi16(static_cast<short>(i)),
                         _mm512_set_epi16(3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1,
                                          1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m512i xs = _mm512_permutexvar_epi16(which, all_x);
    const __m512i d1 = _mm512_subs_epi16(xs, load(f.point1 + 8 * i));
    const __mmask32 below_point1 = _mm512_cmplt_epi16_mask(d1, zero);
    const __m512i rise_product = _mm512_mullo_epi16(
        _mm512_min_epi16(_mm512_max_epi16(d1, zero), c255), load(f.slope1 + 8 * i));
    const __m512i rise = _mm512_maskz_mov_epi16(
        ~below_point1,
        _mm512_or_si512(_mm512_min_epu16(rise_product, c255), load(f.vertical_rise + 8 * i)));
    const __m512i d2 = _mm512_subs_epi16(xs, load(f.point2 + 8 * i));
    const __mmask32 above_point2 = _mm512_cmpgt_epi16_mask(d2, zero);
    const __m512i fall_product =
        _mm512_mullo_epi16(_mm512_min_epi16(d2, c255), load(f.slope2 + 8 * i));
    const __m512i fall =
        _mm512_andnot_si512(load(f.vertical_fall + 8 * i), _mm512_subs_epu16(c255, fall_product));
    const __m512i grade =
        _mm512_and_si512(_mm512_mask_blend_epi16(above_point2, rise, fall), load(f.in_use + 8 * i));
    _mm512_store_si512(grades + 8 * i, grade);
    _mm512_store_si512(tables + i, _mm512_packus_epi16(grade, c255));
  }
}

// All four vectors are written (0 past the rules), so that the
// accumulation can read them without checking.
NEVRA_AVX512 void strengths(const RuleTables& rules, const Table* tables,
                            const std::uint8_t* columns, int num_columns,
                            const std::uint8_t* initial, Strengths& out) {
  const int vectors = (rules.num_rules + 63) / 64;  // at most four: 256 lanes
  __m512i s[kWords];
  for (int k = 0; k < kWords; ++k)
    s[k] = k < vectors ? load(initial + 64 * k) : _mm512_setzero_si512();
  for (int n = 0; n < num_columns; ++n) {
    const int c = columns[n];
    const __m512i table = _mm512_broadcast_i32x4(
        _mm_load_si128(reinterpret_cast<const __m128i*>(tables[rules.column_input[c]])));
    const std::uint8_t* sel = rules.selectors[c];
    for (int k = 0; k < kWords; ++k)
      if (k < vectors) s[k] = _mm512_min_epu8(s[k], _mm512_shuffle_epi8(table, load(sel + 64 * k)));
  }
  int count = 0;
  for (int k = 0; k < kWords; ++k) {
    const std::uint64_t bits = _mm512_test_epi8_mask(s[k], s[k]);
    _mm512_store_si512(out.lanes + 64 * k, s[k]);
    out.firing_bits[k] = bits;
    count += static_cast<int>(_mm_popcnt_u64(bits));
  }
  out.firing = count;
}

// Four vectors of 64 bytes folded into one: 128-bit lane k holds the
// maxima of vector k's four lanes.
NEVRA_AVX512 __m512i fold4(__m512i a, __m512i b, __m512i c, __m512i d) {
  // ab: lanes 0-1 from a, 2-3 from b, each the max of two of its lanes.
  const __m512i ab =
      _mm512_max_epu8(_mm512_shuffle_i64x2(a, b, 0x44), _mm512_shuffle_i64x2(a, b, 0xEE));
  const __m512i cd =
      _mm512_max_epu8(_mm512_shuffle_i64x2(c, d, 0x44), _mm512_shuffle_i64x2(c, d, 0xEE));
  return _mm512_max_epu8(_mm512_shuffle_i64x2(ab, cd, 0x88), _mm512_shuffle_i64x2(ab, cd, 0xDD));
}

// One level of horizontal_max8: the byte maxima of a and b interleaved.
NEVRA_AVX512 __m512i level8(__m512i a, __m512i b) {
  return _mm512_max_epu8(_mm512_unpacklo_epi8(a, b), _mm512_unpackhi_epi8(a, b));
}

NEVRA_AVX512 __m512i level16(__m512i a, __m512i b) {
  return _mm512_max_epu8(_mm512_unpacklo_epi16(a, b), _mm512_unpackhi_epi16(a, b));
}

// Per 128-bit lane, the byte maximum of that lane of each of eight
// vectors, in the lane's low eight bytes.
NEVRA_AVX512 __m512i horizontal_max8(const __m512i (&v)[8]) {
  const __m512i v0123 = level16(level8(v[0], v[1]), level8(v[2], v[3]));
  const __m512i v4567 = level16(level8(v[4], v[5]), level8(v[6], v[7]));
  const __m512i pairs =
      _mm512_max_epu8(_mm512_unpacklo_epi32(v0123, v4567), _mm512_unpackhi_epi32(v0123, v4567));
  return _mm512_max_epu8(pairs, _mm512_bsrli_epi128(pairs, 8));
}

// For each membership function, the masked maxima of the four outputs
// folded into one vector (lane k output k); the eight vectors then reduce
// together, leaving output k's eight slots in lane k's low bytes.
// The masked maximum of one slot over the first V vectors of rules.
template <int V>
NEVRA_AVX512 __m512i slot_max(const __m512i* s, const std::uint64_t* bits) {
  __m512i max = _mm512_maskz_mov_epi8(bits[0], s[0]);
  for (int k = 1; k < V; ++k) max = _mm512_mask_max_epu8(max, bits[k], max, s[k]);
  return max;
}

template <int V>
NEVRA_AVX512 void accumulate_vectors(const RuleTables& rules, const Strengths& strengths, int first,
                                     int last, std::uint8_t* acc) {
  __m512i s[V];
  for (int k = 0; k < V; ++k) s[k] = load(strengths.lanes + 64 * k);
  __m512i folded[kMaxOutputMfs];
  for (int m = 0; m < kMaxOutputMfs; ++m) {
    __m512i max[kMaxOutputs];
    for (int o = 0; o < kMaxOutputs; ++o)
      max[o] = o >= first && o < last ? slot_max<V>(s, rules.slot_bits[o * kMaxOutputMfs + m])
                                      : _mm512_setzero_si512();
    folded[m] = fold4(max[0], max[1], max[2], max[3]);
  }
  // The low eight bytes of each lane, in output order.
  const __m256i slots = _mm512_castsi512_si256(
      _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 2, 4, 6, 0, 0, 0, 0), horizontal_max8(folded)));
  alignas(32) std::uint8_t all[kSlots];
  _mm256_store_si256(reinterpret_cast<__m256i*>(all), slots);
  std::memcpy(acc + first * kMaxOutputMfs, all + first * kMaxOutputMfs,
              (last - first) * kMaxOutputMfs);
}

NEVRA_AVX512 void accumulate(const RuleTables& rules, const Strengths& strengths, int first,
                             int last, std::uint8_t* acc) {
  switch ((rules.num_rules + 63) / 64) {
    case 0:
      return std::memset(acc + first * kMaxOutputMfs, 0, (last - first) * kMaxOutputMfs), void();
    case 1:
      return accumulate_vectors<1>(rules, strengths, first, last, acc);
    case 2:
      return accumulate_vectors<2>(rules, strengths, first, last, acc);
    case 3:
      return accumulate_vectors<3>(rules, strengths, first, last, acc);
    default:
      return accumulate_vectors<4>(rules, strengths, first, last, acc);
  }
}

// Each firing rule's strength into all its slots at once, the slot bits
// serving as the mask of a byte broadcast. Two accumulators halve the chain
// of dependent maxima.
NEVRA_AVX512 __m256i firing_strength(const Strengths& strengths,
                                     const std::uint32_t* consequent_slots, std::uint32_t wanted,
                                     int r) {
  return _mm256_maskz_set1_epi8(consequent_slots[r] & wanted,
                                static_cast<char>(strengths.lanes[r]));
}

NEVRA_AVX512 void accumulate_firing(const RuleTables& rules, const Strengths& strengths,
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

const KernelSet kAvx512Kernels = {"avx512", 64,        false,      fuzzify,          10, 4.7, 1.6,
                                  0,        strengths, accumulate, accumulate_firing};

}  // namespace nevra::engine_kernels
