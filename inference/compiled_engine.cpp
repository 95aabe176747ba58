#include "inference/compiled_engine.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>
#include <cstring>

namespace nevra {
namespace {

int in_use(int count, int capacity) { return std::clamp(count, 0, capacity); }

// Rule strength kernels: for `blocks` blocks of 16 rules, the byte minimum
// over all columns of the column's input table looked up at the rule's
// selector.
__attribute__((target("ssse3"))) void strengths_ssse3(
    const std::uint8_t (*tables)[CompiledEngine::kLanes], const std::uint8_t* column_input,
    const std::uint8_t (*selectors)[CompiledEngine::kRuleLanes], int columns, int blocks,
    std::uint8_t* strengths) {
  for (int b = 0; b < blocks; ++b) {
    __m128i strength = _mm_set1_epi8(-1);
    for (int c = 0; c < columns; ++c) {
      const __m128i table =
          _mm_load_si128(reinterpret_cast<const __m128i*>(tables[column_input[c]]));
      const __m128i sel = _mm_load_si128(reinterpret_cast<const __m128i*>(selectors[c] + 16 * b));
      strength = _mm_min_epu8(strength, _mm_shuffle_epi8(table, sel));
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(strengths + 16 * b), strength);
  }
}

void strengths_portable(const std::uint8_t (*tables)[CompiledEngine::kLanes],
                        const std::uint8_t* column_input,
                        const std::uint8_t (*selectors)[CompiledEngine::kRuleLanes], int columns,
                        int blocks, std::uint8_t* strengths) {
  std::memset(strengths, 0xFF, 16 * blocks);
  for (int c = 0; c < columns; ++c) {
    const std::uint8_t* table = tables[column_input[c]];
    for (int r = 0; r < 16 * blocks; ++r)
      strengths[r] = std::min(strengths[r], table[selectors[c][r]]);
  }
}

std::uint8_t horizontal_max(__m128i v) {
  v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
  v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(v));
}

std::int32_t horizontal_sum(__m128i v) {
  v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
  v = _mm_add_epi32(v, _mm_srli_si128(v, 4));
  return _mm_cvtsi128_si32(v);
}

__m128i load(const std::int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace

CompiledEngine::CompiledEngine(const KnowledgeBase& kb, Kernels kernels)
    : kb_(kb),
      strength_kernel_(kernels == Kernels::kBest && __builtin_cpu_supports("ssse3")
                           ? strengths_ssse3
                           : strengths_portable) {
  num_inputs_ = in_use(kb.num_inputs, kMaxInputs);
  num_outputs_ = in_use(kb.num_outputs, kMaxOutputs);
  num_rules_ = in_use(kb.num_rules, kMaxRules);
  num_blocks_ = (num_rules_ + kLanes - 1) / kLanes;
  fast_ = compile_inputs() && compile_rules();
  for (int o = 0; o < kMaxOutputs; ++o)
    for (int m = 0; m < kMaxOutputMfs; ++m) positions_[o][m] = kb.output_mf_scaled(o, m, 0);
}

// False when a slope in use is negative: its grades can leave 0..255.
bool CompiledEngine::compile_inputs() {
  for (int i = 0; i < num_inputs_; ++i) {
    InputLanes& lanes = inputs_[i];
    const int count = in_use(kb_.num_input_mfs[i], kMaxInputMfs);
    for (int j = 0; j < kMaxInputMfs; ++j) {
      const bool used = j < count;
      const std::int16_t slope1 = used ? kb_.input_mf_scaled(i, j, 1) : 0;
      const std::int16_t slope2 = used ? kb_.input_mf_scaled(i, j, 3) : 0;
      if (slope1 < 0 || slope2 < 0) return false;
      lanes.point1[j] = used ? kb_.input_mf_scaled(i, j, 0) : 0;
      lanes.point2[j] = used ? kb_.input_mf_scaled(i, j, 2) : 0;
      // Products of a clamped distance (0..255) and a clamped slope fit 16
      // unsigned bits and cross 255 exactly where the true product does.
      lanes.slope1[j] = std::min<std::int16_t>(slope1, 255);
      lanes.slope2[j] = std::min<std::int16_t>(slope2, 255);
      lanes.vertical_rise[j] = slope1 == 0 ? 0x00FF : 0;
      lanes.vertical_fall[j] = slope2 == 0 ? -1 : 0;
      lanes.in_use[j] = used ? -1 : 0;
    }
  }
  return true;
}

// False when an antecedent names an input beyond the count: the plain rules
// read that input's row as an earlier evaluation left it.
bool CompiledEngine::compile_rules() {
  int columns_of_input[kMaxInputs][kMaxRuleTerms];
  int columns_per_input[kMaxInputs] = {};
  std::memset(named_slot_, 0, sizeof named_slot_);
  bool slot_named[kSlots] = {};
  std::memset(slot_masks_, 0, sizeof slot_masks_);
  for (int r = 0; r < num_rules_; ++r) {
    int terms_on_input[kMaxInputs] = {};
    for (int j = 0; j < in_use(kb_.num_rule_ants[r], kMaxRuleTerms); ++j) {
      const int code = kb_.rule_ant(r, j);
      const int i = term_input(code);
      if (i >= num_inputs_) return false;
      const int k = terms_on_input[i]++;
      if (k == columns_per_input[i]) {
        const int c = num_columns_++;
        columns_of_input[i][columns_per_input[i]++] = c;
        column_input_[c] = static_cast<std::uint8_t>(i);
        std::memset(selectors_[c], kNoTerm, kRuleLanes);
      }
      selectors_[columns_of_input[i][k]][r] = static_cast<std::uint8_t>(term_mf(code));
    }
    for (int j = 0; j < in_use(kb_.num_rule_cons[r], kMaxRuleTerms); ++j) {
      const int code = kb_.rule_con(r, j);
      const int slot = term_output(code) * kMaxOutputMfs + term_mf(code);
      slot_named[slot] = true;
      slot_masks_[slot][r] = 0xFF;
    }
  }
  for (int slot = 0; slot < kSlots; ++slot)
    if (slot_named[slot]) named_slot_[num_named_slots_++] = static_cast<std::uint8_t>(slot);
  return true;
}

void CompiledEngine::evaluate_crisp(InferenceState& st) const {
  for (int i = 0; i < num_inputs_; ++i)
    st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb_.input_min(i), kb_.input_max(i));
  evaluate_scaled(st);
}

void CompiledEngine::evaluate_scaled(InferenceState& st) const {
  if (!fast_) return nevra::evaluate_scaled(kb_, st);
  alignas(16) std::uint8_t tables[kMaxInputs][kLanes];
  fuzzify(st, tables);
  alignas(16) std::uint8_t strengths[kRuleLanes];
  strength_kernel_(tables, column_input_, selectors_, num_columns_, num_blocks_, strengths);
  for (int r = 0; r < num_rules_; ++r) st.rule_strengths[r] = strengths[r];
  accumulate_outputs(strengths, st);
  defuzzify_outputs(st);
}

// Grades of all eight slots of each input in 16-bit lanes, as input_grade
// gives them for non-negative slopes; rows go to st and, as bytes followed by
// eight 255s for kNoTerm, to the rule tables.
void CompiledEngine::fuzzify(InferenceState& st, std::uint8_t (*tables)[kLanes]) const {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  for (int i = 0; i < num_inputs_; ++i) {
    const InputLanes& in = inputs_[i];
    const __m128i x = _mm_set1_epi16(st.scaled_inputs[i]);
    const __m128i d1 = _mm_subs_epi16(x, load(in.point1));  // saturated: keeps the sign
    const __m128i below_point1 = _mm_cmplt_epi16(d1, zero);
    const __m128i d1c = _mm_min_epi16(_mm_max_epi16(d1, zero), c255);
    const __m128i rise_product = _mm_mullo_epi16(d1c, load(in.slope1));
    __m128i rise = _mm_sub_epi16(c255, _mm_subs_epu16(c255, rise_product));  // min(255, p)
    rise = _mm_andnot_si128(below_point1, _mm_or_si128(rise, load(in.vertical_rise)));
    const __m128i d2 = _mm_subs_epi16(x, load(in.point2));
    const __m128i above_point2 = _mm_cmpgt_epi16(d2, zero);
    const __m128i fall_product = _mm_mullo_epi16(_mm_min_epi16(d2, c255), load(in.slope2));
    const __m128i fall =
        _mm_andnot_si128(load(in.vertical_fall), _mm_subs_epu16(c255, fall_product));
    __m128i grade =
        _mm_or_si128(_mm_and_si128(above_point2, fall), _mm_andnot_si128(above_point2, rise));
    grade = _mm_and_si128(grade, load(in.in_use));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st.fuzzy_inputs[i]), grade);
    _mm_store_si128(reinterpret_cast<__m128i*>(tables[i]), _mm_packus_epi16(grade, c255));
  }
}

void CompiledEngine::accumulate_outputs(const std::uint8_t* strengths, InferenceState& st) const {
  std::memset(st.fuzzy_outputs, 0, sizeof st.fuzzy_outputs);
  for (int n = 0; n < num_named_slots_; ++n) {
    const int slot = named_slot_[n];
    __m128i acc = _mm_setzero_si128();
    for (int b = 0; b < num_blocks_; ++b) {
      const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(strengths + 16 * b));
      const __m128i mask =
          _mm_load_si128(reinterpret_cast<const __m128i*>(slot_masks_[slot] + 16 * b));
      acc = _mm_max_epu8(acc, _mm_and_si128(s, mask));
    }
    st.fuzzy_outputs[slot / kMaxOutputMfs][slot % kMaxOutputMfs] = horizontal_max(acc);
  }
}

void CompiledEngine::defuzzify_outputs(InferenceState& st) const {
  const __m128i ones = _mm_set1_epi16(1);
  for (int o = 0; o < num_outputs_; ++o) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(st.fuzzy_outputs[o]));
    const std::int32_t weight_sum = horizontal_sum(_mm_madd_epi16(w, ones));
    const std::int32_t weighted_sum = horizontal_sum(_mm_madd_epi16(w, load(positions_[o])));
    st.scaled_outputs[o] =
        weight_sum <= 0 ? NO_OUTPUT : static_cast<std::int16_t>(weighted_sum / weight_sum);
    st.crisp_outputs[o] = to_crisp(st.scaled_outputs[o], kb_.output_min(o), kb_.output_max(o));
  }
}

}  // namespace nevra
