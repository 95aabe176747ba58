// The byte-parallel stages of CompiledEngine, one set per instruction set:
// rule strengths as byte minimums of table lookups, and the accumulation of
// each singleton's strength as a byte maximum over a mask of the rules
// naming it. Every set gives the same bytes; they differ only in how many
// rules they take per instruction. Internal to inference/.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "kb/knowledge_base.h"

namespace nevra::engine_kernels {

constexpr int kRuleLanes = 256;  // 200 rules rounded up to whole groups of 64
constexpr int kWords = kRuleLanes / 64;
constexpr int kSlots = kMaxOutputs * kMaxOutputMfs;  // slot 8 * output + membership function
constexpr int kMaxColumns = kMaxInputs * kMaxRuleTerms;

// An input's grades as a lookup table: the eight grade bytes, then 255 in
// the entries 8..15 that a rule without an antecedent on the column selects.
using Table = std::uint8_t[16];

// The membership functions of every input, field by field: lane 8 * i + j
// holds membership function j of input i (0 in the lanes of slots and
// inputs not in use). Slopes are clamped to 255 (none is negative).
struct InputFields {
  alignas(64) std::int16_t point1[kMaxInputs * kMaxInputMfs];
  alignas(64) std::int16_t slope1[kMaxInputs * kMaxInputMfs];
  alignas(64) std::int16_t point2[kMaxInputs * kMaxInputMfs];
  alignas(64) std::int16_t slope2[kMaxInputs * kMaxInputMfs];
  alignas(64) std::int16_t vertical_rise[kMaxInputs * kMaxInputMfs];  // 0x00FF where slope1 is 0
  alignas(64) std::int16_t vertical_fall[kMaxInputs * kMaxInputMfs];  // 0xFFFF where slope2 is 0
  alignas(64) std::int16_t in_use[kMaxInputs * kMaxInputMfs];         // 0xFFFF for slots in use
};

// input_grade of the eight membership functions of input i at x (for
// non-negative slopes), in 16-bit lanes, and the input's table. Saturating
// differences keep their sign; distances and slopes clamped to 255 give
// products that fit 16 unsigned bits and reach 255 exactly where the true
// products do, so the clamps of the grade come out the same. Baseline
// x86-64 (SSE2); the vector kernel sets do several inputs at once.
inline void fuzzify_input(const InputFields& f, int i, std::int16_t x, std::int16_t* grades,
                          std::uint8_t* table) {
  auto field = [i](const std::int16_t* lanes) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + 8 * i));
  };
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i xs = _mm_set1_epi16(x);
  const __m128i d1 = _mm_subs_epi16(xs, field(f.point1));
  const __m128i below_point1 = _mm_cmplt_epi16(d1, zero);
  const __m128i rise_product =
      _mm_mullo_epi16(_mm_min_epi16(_mm_max_epi16(d1, zero), c255), field(f.slope1));
  __m128i rise = _mm_sub_epi16(c255, _mm_subs_epu16(c255, rise_product));  // min(255, p)
  rise = _mm_andnot_si128(below_point1, _mm_or_si128(rise, field(f.vertical_rise)));
  const __m128i d2 = _mm_subs_epi16(xs, field(f.point2));
  const __m128i above_point2 = _mm_cmpgt_epi16(d2, zero);
  const __m128i fall_product = _mm_mullo_epi16(_mm_min_epi16(d2, c255), field(f.slope2));
  const __m128i fall = _mm_andnot_si128(field(f.vertical_fall), _mm_subs_epu16(c255, fall_product));
  __m128i grade =
      _mm_or_si128(_mm_and_si128(above_point2, fall), _mm_andnot_si128(above_point2, rise));
  grade = _mm_and_si128(grade, field(f.in_use));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(grades), grade);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(table), _mm_packus_epi16(grade, c255));
}

// fuzzify_input for inputs 0..num_inputs-1 in turn.
void fuzzify_each_input(const InputFields& f, const std::int16_t* x, int num_inputs,
                        std::int16_t* grades, Table* tables);

// The compiled rules the kernels read. A column holds, per rule, the
// selector of one antecedent's membership function on the column's input
// (or 8 when the rule has none there); the lanes after the last rule hold
// 8 too. Slot masks hold 0xFF in the lanes of the rules naming the slot, as
// bytes (for the kernels that need them) and as bits.
struct RuleTables {
  int num_rules = 0;
  int num_columns = 0;
  std::uint8_t column_input[kMaxColumns];
  alignas(64) std::uint8_t selectors[kMaxColumns][kRuleLanes];
  alignas(64) std::uint8_t slot_masks[kSlots][kRuleLanes];
  std::uint64_t slot_bits[kSlots][kWords];
};

// Rule strengths as bytes, and a bit per rule that fires (strength > 0).
struct alignas(64) Strengths {
  std::uint8_t lanes[kRuleLanes];
  std::uint64_t firing_bits[kWords];
  int firing;
};

struct KernelSet {
  const char* name;
  // Rules per vector: a kernel reads and writes the lanes of whole vectors,
  // num_rules rounded up to this.
  int width;
  // Whether `accumulate` reads the byte masks (else the bits).
  bool byte_masks;
  // grades[8 * i + j] and tables[i] of inputs 0..num_inputs-1 at x[i]. May
  // write the entries of further inputs up to a whole vector: x, grades and
  // tables have room for all eight inputs, x holding 0 past num_inputs.
  void (*fuzzify)(const InputFields& f, const std::int16_t* x, int num_inputs, std::int16_t* grades,
                  Table* tables);
  // The measured costs that choose between the two accumulations, in
  // nanoseconds: `accumulate` a fixed part and a part per output and vector
  // of `width` rules; `accumulate_firing` a part per firing rule and per
  // slot it updates.
  double masked_ns_fixed, masked_ns_per_vector;
  double sparse_ns_per_rule, sparse_ns_per_update;
  // out.lanes[r] = min(initial[r], tables[column_input[c]][selectors[c][r]]
  // over the columns c listed in columns[0..num_columns-1]); then the firing
  // bits and count of rules 0..num_rules-1. initial holds 0 after the last
  // rule, so the padding lanes never fire.
  void (*strengths)(const RuleTables& rules, const Table* tables, const std::uint8_t* columns,
                    int num_columns, const std::uint8_t* initial, Strengths& out);
  // acc[s] = the largest strength of a rule naming slot s, for the slots of
  // outputs first..last-1 (0 where none fires); other entries untouched.
  void (*accumulate)(const RuleTables& rules, const Strengths& strengths, int first, int last,
                     std::uint8_t* acc);
  // The same from the firing rules alone: for each, its strength into the
  // slots of consequent_slots[r] & wanted; acc starts all 0.
  void (*accumulate_firing)(const RuleTables& rules, const Strengths& strengths,
                            const std::uint32_t* consequent_slots, std::uint32_t wanted,
                            std::uint8_t* acc);
};

// The scalar accumulate_firing that the portable and SSSE3 sets share.
void accumulate_firing_scalar(const RuleTables& rules, const Strengths& strengths,
                              const std::uint32_t* consequent_slots, std::uint32_t wanted,
                              std::uint8_t* acc);

extern const KernelSet kPortableKernels;
extern const KernelSet kSsse3Kernels;
extern const KernelSet kAvx2Kernels;
extern const KernelSet kAvx512Kernels;

}  // namespace nevra::engine_kernels
