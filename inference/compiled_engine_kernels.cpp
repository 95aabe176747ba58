// The byte-parallel stages of CompiledEngine: SSE2 throughout, with the
// table lookups of the rule stage in SSSE3 (pshufb) where the processor has
// it.
#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "inference/compiled_engine.h"

namespace nevra {
namespace {

using Table = CompiledEngine::Table;
constexpr int kRuleLanes = CompiledEngine::kRuleLanes;

__m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
void store(void* p, __m128i v) { _mm_store_si128(static_cast<__m128i*>(p), v); }

// Strength of each rule of `blocks` blocks of 16: the byte minimum of its
// initial value and, over the given columns, the column's input table
// looked up at the rule's selector.
__attribute__((target("ssse3"))) void strengths_ssse3(const Table* tables,
                                                      const std::uint8_t* column_input,
                                                      const std::uint8_t (*selectors)[kRuleLanes],
                                                      const std::uint8_t* columns, int num_columns,
                                                      int blocks, const std::uint8_t* initial,
                                                      std::uint8_t* strengths) {
  // Four blocks at a time, so that each column's table is loaded once per
  // four blocks.
  int b = 0;
  for (; b + 4 <= blocks; b += 4) {
    __m128i s0 = load(initial + 16 * b), s1 = load(initial + 16 * b + 16);
    __m128i s2 = load(initial + 16 * b + 32), s3 = load(initial + 16 * b + 48);
    for (int n = 0; n < num_columns; ++n) {
      const int c = columns[n];
      const __m128i table = load(tables[column_input[c]]);
      const std::uint8_t* sel = selectors[c] + 16 * b;
      s0 = _mm_min_epu8(s0, _mm_shuffle_epi8(table, load(sel)));
      s1 = _mm_min_epu8(s1, _mm_shuffle_epi8(table, load(sel + 16)));
      s2 = _mm_min_epu8(s2, _mm_shuffle_epi8(table, load(sel + 32)));
      s3 = _mm_min_epu8(s3, _mm_shuffle_epi8(table, load(sel + 48)));
    }
    store(strengths + 16 * b, s0);
    store(strengths + 16 * b + 16, s1);
    store(strengths + 16 * b + 32, s2);
    store(strengths + 16 * b + 48, s3);
  }
  for (; b < blocks; ++b) {
    __m128i strength = load(initial + 16 * b);
    for (int n = 0; n < num_columns; ++n) {
      const int c = columns[n];
      const __m128i looked_up =
          _mm_shuffle_epi8(load(tables[column_input[c]]), load(selectors[c] + 16 * b));
      strength = _mm_min_epu8(strength, looked_up);
    }
    store(strengths + 16 * b, strength);
  }
}

void strengths_portable(const Table* tables, const std::uint8_t* column_input,
                        const std::uint8_t (*selectors)[kRuleLanes], const std::uint8_t* columns,
                        int num_columns, int blocks, const std::uint8_t* initial,
                        std::uint8_t* strengths) {
  std::memcpy(strengths, initial, 16 * blocks);
  for (int n = 0; n < num_columns; ++n) {
    const int c = columns[n];
    const std::uint8_t* table = tables[column_input[c]];
    for (int r = 0; r < 16 * blocks; ++r)
      strengths[r] = std::min(strengths[r], table[selectors[c][r]]);
  }
}

// The byte maximum of each of eight vectors, in the low eight bytes: the
// vectors are interleaved and reduced together, a level at a time.
__m128i horizontal_max8(const __m128i (&v)[8]) {
  auto level8 = [](__m128i a, __m128i b) {
    return _mm_max_epu8(_mm_unpacklo_epi8(a, b), _mm_unpackhi_epi8(a, b));
  };
  auto level16 = [](__m128i a, __m128i b) {
    return _mm_max_epu8(_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b));
  };
  const __m128i v0123 = level16(level8(v[0], v[1]), level8(v[2], v[3]));
  const __m128i v4567 = level16(level8(v[4], v[5]), level8(v[6], v[7]));
  const __m128i pairs =
      _mm_max_epu8(_mm_unpacklo_epi32(v0123, v4567), _mm_unpackhi_epi32(v0123, v4567));
  return _mm_max_epu8(pairs, _mm_srli_si128(pairs, 8));
}

std::int32_t horizontal_sum(__m128i v) {
  v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
  v = _mm_add_epi32(v, _mm_srli_si128(v, 4));
  return _mm_cvtsi128_si32(v);
}

}  // namespace

bool CompiledEngine::supported(Kernels kernels) {
  switch (kernels) {
    case Kernels::kBest:
    case Kernels::kPortable:
      return true;
    case Kernels::kSsse3:
      return __builtin_cpu_supports("ssse3");
  }
  return false;
}

CompiledEngine::Kernels CompiledEngine::resolve(Kernels kernels) {
  if (kernels == Kernels::kBest)
    return supported(Kernels::kSsse3) ? Kernels::kSsse3 : Kernels::kPortable;
  if (!supported(kernels))
    throw std::invalid_argument("the chosen engine kernels are not supported by this processor");
  return kernels;
}

CompiledEngine::StrengthKernel CompiledEngine::strength_kernel_for(Kernels kernels) {
  return kernels == Kernels::kSsse3 ? strengths_ssse3 : strengths_portable;
}

// input_grade for non-negative slopes, in 16-bit lanes. Saturating
// differences keep their sign; distances and slopes clamped to 255 give
// products that fit 16 unsigned bits and reach 255 exactly where the true
// products do, so the clamps of the grade come out the same.
void CompiledEngine::fuzzify(int i, ScaledValue x, std::int16_t* grades, Table& table) const {
  const InputLanes& in = inputs_[i];
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i xs = _mm_set1_epi16(x);
  const __m128i d1 = _mm_subs_epi16(xs, load(in.point1));
  const __m128i below_point1 = _mm_cmplt_epi16(d1, zero);
  const __m128i rise_product =
      _mm_mullo_epi16(_mm_min_epi16(_mm_max_epi16(d1, zero), c255), load(in.slope1));
  __m128i rise = _mm_sub_epi16(c255, _mm_subs_epu16(c255, rise_product));  // min(255, p)
  rise = _mm_andnot_si128(below_point1, _mm_or_si128(rise, load(in.vertical_rise)));
  const __m128i d2 = _mm_subs_epi16(xs, load(in.point2));
  const __m128i above_point2 = _mm_cmpgt_epi16(d2, zero);
  const __m128i fall_product = _mm_mullo_epi16(_mm_min_epi16(d2, c255), load(in.slope2));
  const __m128i fall = _mm_andnot_si128(load(in.vertical_fall), _mm_subs_epu16(c255, fall_product));
  __m128i grade =
      _mm_or_si128(_mm_and_si128(above_point2, fall), _mm_andnot_si128(above_point2, rise));
  grade = _mm_and_si128(grade, load(in.in_use));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(grades), grade);
  store(table, _mm_packus_epi16(grade, c255));
}

void CompiledEngine::rule_strengths(const Table* tables, const std::uint8_t* columns,
                                    int num_columns, const std::uint8_t* initial,
                                    Strengths& strengths) const {
  strength_kernel_(tables, column_input_, selectors_, columns, num_columns, num_blocks_, initial,
                   strengths.lanes);
  // Zero lanes counted per byte lane (at most 13 per lane), then summed:
  // baseline x86-64 has no popcount instruction.
  __m128i zero_counts = _mm_setzero_si128();
  for (int b = 0; b < num_blocks_; ++b) {
    const __m128i zero_lanes = _mm_cmpeq_epi8(load(strengths.lanes + 16 * b), _mm_setzero_si128());
    strengths.firing_bits[b] = static_cast<std::uint16_t>(~_mm_movemask_epi8(zero_lanes));
    zero_counts = _mm_sub_epi8(zero_counts, zero_lanes);
  }
  const __m128i sums = _mm_sad_epu8(zero_counts, _mm_setzero_si128());
  const int zeros = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  strengths.firing = 16 * num_blocks_ - zeros;
}

void CompiledEngine::store_rule_strengths(const Strengths& strengths, InferenceState& st) const {
  int r = 0;
  for (; r + 16 <= num_rules_; r += 16) {
    const __m128i s = load(strengths.lanes + r);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st.rule_strengths + r),
                     _mm_unpacklo_epi8(s, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st.rule_strengths + r + 8),
                     _mm_unpackhi_epi8(s, _mm_setzero_si128()));
  }
  for (; r < num_rules_; ++r) st.rule_strengths[r] = strengths.lanes[r];
}

// From the firing rules alone when they are few; otherwise as the byte
// maximum over each named singleton's rule mask, sixteen rules at a time.
void CompiledEngine::accumulate_outputs(const Strengths& strengths, int first, int last,
                                        std::int16_t (*fuzzy_outputs)[kMaxOutputMfs]) const {
  std::uint8_t acc[kMaxOutputs * kMaxOutputMfs] = {};  // by slot 8 * output + mf
  int named = 0;
  for (int o = first; o < last; ++o) named += num_named_[o];
  if (2 * strengths.firing <= named * num_blocks_) {
    const int shift = first * kMaxOutputMfs, width = (last - first) * kMaxOutputMfs;
    const std::uint32_t wanted =
        static_cast<std::uint32_t>(((std::uint64_t{1} << width) - 1) << shift);
    for (int b = 0; b < num_blocks_; ++b) {
      for (unsigned bits = strengths.firing_bits[b]; bits != 0; bits &= bits - 1) {
        const int r = 16 * b + __builtin_ctz(bits);
        const std::uint8_t s = strengths.lanes[r];
        for (std::uint32_t slots = consequent_slots_[r] & wanted; slots != 0; slots &= slots - 1) {
          std::uint8_t& slot = acc[__builtin_ctz(slots)];
          slot = std::max(slot, s);
        }
      }
    }
  } else {
    for (int o = first; o < last; ++o) {
      if (num_named_[o] == 0) continue;
      __m128i max[kMaxOutputMfs];
      for (int m = 0; m < kMaxOutputMfs; ++m) {
        max[m] = _mm_setzero_si128();
        for (int b = 0; b < num_blocks_; ++b) {
          const __m128i masked =
              _mm_and_si128(load(strengths.lanes + 16 * b), load(slot_masks_[o][m] + 16 * b));
          max[m] = _mm_max_epu8(max[m], masked);
        }
      }
      _mm_storel_epi64(reinterpret_cast<__m128i*>(acc + o * kMaxOutputMfs), horizontal_max8(max));
    }
  }
  for (int o = first; o < last; ++o)
    for (int m = 0; m < kMaxOutputMfs; ++m) fuzzy_outputs[o][m] = acc[o * kMaxOutputMfs + m];
}

std::int16_t CompiledEngine::defuzzify(int o, const std::int16_t* fuzzy_output) const {
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fuzzy_output));
  const std::int32_t weight_sum = horizontal_sum(_mm_madd_epi16(w, _mm_set1_epi16(1)));
  const std::int32_t weighted_sum = horizontal_sum(_mm_madd_epi16(w, load(positions_[o])));
  return weight_sum <= 0 ? NO_OUTPUT : static_cast<std::int16_t>(weighted_sum / weight_sum);
}

}  // namespace nevra
