// The evaluation path of CompiledEngine, in baseline x86-64 (SSE2), in one
// file so that its stages inline into each other: the grades of an input,
// the copy of rule strengths into the state, the choice between sparse and
// masked accumulation, the weighted average and the crisp value; the sweep,
// and the rule-by-rule path of small knowledge bases. The rule and
// accumulation kernels are in kernels_*.cpp.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "inference/compiled_engine.h"

namespace nevra {
namespace {

__m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }

std::int32_t horizontal_sum(__m128i v) {
  v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
  v = _mm_add_epi32(v, _mm_srli_si128(v, 4));
  return _mm_cvtsi128_si32(v);
}

// The samples of a sweep: only the axis input's grades change from sample
// to sample, and on the flat stretches of its membership functions they
// repeat, so a sample whose grades equal the previous one's has its output
// too. Otherwise output(s) gives it, with the axis grades in `grades` and
// the axis input's row of the tables in `table`.
template <class Output>
void sweep_axis(const engine_kernels::InputFields& inputs, int axis_input, std::int16_t* grades,
                std::uint8_t* table, std::int16_t* samples, Output output) {
  std::uint64_t previous_grades = 0;
  for (int s = 0; s < kSurfaceSamples; ++s) {
    engine_kernels::fuzzify_input(inputs, axis_input, static_cast<ScaledValue>(s), grades, table);
    std::uint64_t axis_grades;  // the table's first eight bytes: one grade per function
    std::memcpy(&axis_grades, table, sizeof axis_grades);
    if (s > 0 && axis_grades == previous_grades) {
      samples[s] = samples[s - 1];
      continue;
    }
    previous_grades = axis_grades;
    samples[s] = output();
  }
}

}  // namespace

void CompiledEngine::evaluate_row(const std::int16_t* scaled_inputs,
                                  std::int16_t* scaled_outputs) const {
  alignas(64) std::int16_t x[kMaxInputs] = {};
  std::copy(scaled_inputs, scaled_inputs + num_inputs_, x);
  alignas(64) Table tables[kMaxInputs];
  alignas(64) std::int16_t grades[kMaxInputs * kMaxInputMfs];
  kernel_set_.fuzzify(inputs_, x, num_inputs_, grades, tables);
  Strengths strengths;
  kernel_set_.strengths(rules_, tables, all_columns_, num_used_columns_, rule_lanes_, strengths);
  alignas(16) std::int16_t fuzzy_outputs[kMaxOutputs][kMaxOutputMfs];
  accumulate_outputs(strengths, 0, num_outputs_, fuzzy_outputs);
  for (int o = 0; o < num_outputs_; ++o) scaled_outputs[o] = defuzzify(o, fuzzy_outputs[o]);
}

void CompiledEngine::evaluate_scaled(InferenceState& st) const {
  if (!fast_) return nevra::evaluate_scaled(kb_, st);
  if (small_) return evaluate_small(st);
  alignas(64) std::int16_t x[kMaxInputs] = {};
  std::copy(st.scaled_inputs, st.scaled_inputs + num_inputs_, x);
  alignas(64) Table tables[kMaxInputs];
  alignas(64) std::int16_t grades[kMaxInputs * kMaxInputMfs];
  kernel_set_.fuzzify(inputs_, x, num_inputs_, grades, tables);
  std::memcpy(st.fuzzy_inputs, grades, sizeof st.fuzzy_inputs[0] * num_inputs_);
  Strengths strengths;
  kernel_set_.strengths(rules_, tables, all_columns_, num_used_columns_, rule_lanes_, strengths);
  store_rule_strengths(strengths, st);
  accumulate_outputs(strengths, 0, kMaxOutputs, st.fuzzy_outputs);
  for (int o = 0; o < num_outputs_; ++o) {
    st.scaled_outputs[o] = defuzzify(o, st.fuzzy_outputs[o]);
    st.crisp_outputs[o] = crisp_output(o, st.scaled_outputs[o]);
  }
}

void CompiledEngine::sweep_tables(const std::int16_t* scaled_inputs, int axis_input,
                                  int axis_output, std::int16_t* samples) const {
  // Base strengths: every antecedent but the axis input's, whose table reads
  // 255 throughout.
  alignas(64) std::int16_t x[kMaxInputs] = {};
  std::copy(scaled_inputs, scaled_inputs + num_inputs_, x);
  alignas(64) Table tables[kMaxInputs];
  alignas(64) std::int16_t grades[kMaxInputs * kMaxInputMfs];
  kernel_set_.fuzzify(inputs_, x, num_inputs_, grades, tables);
  std::memset(tables[axis_input], 0xFF, sizeof tables[axis_input]);
  Strengths base;
  kernel_set_.strengths(rules_, tables, all_columns_, num_used_columns_, rule_lanes_, base);

  std::uint8_t axis_columns[engine_kernels::kMaxColumns];
  int num_axis_columns = 0;
  for (int n = 0; n < num_used_columns_; ++n)
    if (rules_.column_input[all_columns_[n]] == axis_input)
      axis_columns[num_axis_columns++] = all_columns_[n];
  // One column: no rule has two antecedents on the axis input.
  if (num_axis_columns <= 1) return sweep_by_function(base, axis_input, axis_output, samples);
  Strengths strengths;
  alignas(16) std::int16_t fuzzy_outputs[kMaxOutputs][kMaxOutputMfs];
  sweep_axis(inputs_, axis_input, grades, tables[axis_input], samples, [&] {
    kernel_set_.strengths(rules_, tables, axis_columns, num_axis_columns, base.lanes, strengths);
    accumulate_outputs(strengths, axis_output, axis_output + 1, fuzzy_outputs);
    return defuzzify(axis_output, fuzzy_outputs[axis_output]);
  });
}

// A rule's strength at a sample is min(base, grade of its function on the
// axis input), and a singleton's is the maximum of that over the rules
// naming it. Since min distributes over max, grouping those rules by their
// axis function j gives the maximum over j of min(grade j, the greatest
// base among them), so each sample takes eight minimums and maximums of
// eight singletons at once instead of a pass over the rules. Rules without
// an antecedent on the axis input add their greatest base as it is.
void CompiledEngine::sweep_by_function(const Strengths& base, int axis_input, int axis_output,
                                       std::int16_t* samples) const {
  // reach[j][m]: the greatest base of the rules naming singleton m whose
  // function on the axis input is j; row kNoTerm for those without one.
  alignas(16) std::int16_t reach[kNoTerm + 1][kMaxOutputMfs] = {};
  const std::uint8_t* axis_functions = rules_.selectors[axis_input];
  for (int r = 0; r < num_rules_; ++r) {
    const std::uint32_t named = (consequent_slots_[r] >> (kMaxOutputMfs * axis_output)) & 0xFF;
    const std::int16_t strength = base.lanes[r];
    std::int16_t* row = reach[axis_functions[r]];
    for (std::uint32_t left = named; left != 0; left &= left - 1) {
      std::int16_t& m = row[__builtin_ctz(left)];
      m = std::max(m, strength);
    }
  }
  alignas(16) std::int16_t grades[kMaxInputMfs];
  alignas(16) Table table;
  sweep_axis(inputs_, axis_input, grades, table, samples, [&] {
    __m128i strengths = load(reach[kNoTerm]);
    for (int j = 0; j < kMaxInputMfs; ++j)
      strengths =
          _mm_max_epi16(strengths, _mm_min_epi16(_mm_set1_epi16(grades[j]), load(reach[j])));
    alignas(16) std::int16_t fuzzy_output[kMaxOutputMfs];
    _mm_store_si128(reinterpret_cast<__m128i*>(fuzzy_output), strengths);
    return defuzzify(axis_output, fuzzy_output);
  });
}

// The plain rules over compiled lists: grades eight lanes at a time, then
// each rule's minimum and maxima through the indexes compile_small_rules
// made of its terms, so no term code is decoded here. Under fast_ every
// grade is 0..255, as the plain rules' are there.
void CompiledEngine::evaluate_small(InferenceState& st) const {
  alignas(16) Table table;
  for (int i = 0; i < num_inputs_; ++i)
    engine_kernels::fuzzify_input(inputs_, i, st.scaled_inputs[i], st.fuzzy_inputs[i], table);
  std::memset(st.fuzzy_outputs, 0, sizeof st.fuzzy_outputs);
  const std::uint8_t* term = small_terms_;
  for (int r = 0; r < num_rules_; ++r) {
    std::int16_t strength = 255;
    for (const std::uint8_t* end = term + small_ants_[r]; term != end; ++term)
      strength = std::min(strength, st.fuzzy_inputs[*term / kMaxInputMfs][*term % kMaxInputMfs]);
    st.rule_strengths[r] = strength;
    for (const std::uint8_t* end = term + small_cons_[r]; term != end; ++term) {
      std::int16_t& slot = st.fuzzy_outputs[*term / kMaxOutputMfs][*term % kMaxOutputMfs];
      slot = std::max(slot, strength);
    }
  }
  for (int o = 0; o < num_outputs_; ++o) {
    st.scaled_outputs[o] = defuzzify_small(o, st.fuzzy_outputs[o]);
    st.crisp_outputs[o] = crisp_output(o, st.scaled_outputs[o]);
  }
}

std::int16_t CompiledEngine::defuzzify_small(int o, const std::int16_t* fuzzy_output) const {
  std::int32_t weight_sum = 0, weighted_sum = 0;
  for (int k = 0; k < small_num_named_[o]; ++k) {
    const int m = small_named_[o][k];
    weight_sum += fuzzy_output[m];
    weighted_sum += std::int32_t{fuzzy_output[m]} * positions_[o][m];
  }
  if (weight_sum <= 0) return NO_OUTPUT;
  return static_cast<std::int16_t>(weighted_sum / weight_sum);
}

void CompiledEngine::compile_small_rules() {
  // The cost limit of small_ keeps the terms within the list.
  static_assert((kCompiledNsFixed - kSmallNsFixed) / kSmallNsPerTerm < kMaxSmallTerms);
  int n = 0;
  std::uint32_t named = 0;  // bit 8 * output + singleton, as consequent_slots_
  for (int r = 0; r < num_rules_; ++r) {
    const int num_ants = std::clamp<int>(kb_.num_rule_ants[r], 0, kMaxRuleTerms);
    const int num_cons = std::clamp<int>(kb_.num_rule_cons[r], 0, kMaxRuleTerms);
    for (int j = 0; j < num_ants; ++j) {
      const int code = kb_.rule_ant(r, j);
      small_terms_[n++] =
          static_cast<std::uint8_t>(term_input(code) * kMaxInputMfs + term_mf(code));
    }
    for (int j = 0; j < num_cons; ++j) {
      const int code = kb_.rule_con(r, j);
      small_terms_[n++] =
          static_cast<std::uint8_t>(term_output(code) * kMaxOutputMfs + term_mf(code));
    }
    named |= consequent_slots_[r];
    small_ants_[r] = static_cast<std::uint8_t>(num_ants);
    small_cons_[r] = static_cast<std::uint8_t>(num_cons);
  }
  for (int o = 0; o < kMaxOutputs; ++o) {
    small_num_named_[o] = 0;
    for (int m = 0; m < kMaxOutputMfs; ++m)
      if (named & (std::uint32_t{1} << (o * kMaxOutputMfs + m)))
        small_named_[o][small_num_named_[o]++] = static_cast<std::uint8_t>(m);
  }
}

// to_crisp of scaled_domain.h with the output's factor computed once: the
// same single-precision steps, and the rounding half away from zero of
// round_half_away (exact here, as |v| stays far below 2^63, and adding 0.5
// to a float's value is exact in double, so no value rounds the wrong way).
// NOLINTBEGIN(bugprone-incorrect-roundings)
std::int16_t CompiledEngine::crisp_output(int o, std::int16_t s) const {
  const float v = static_cast<float>(static_cast<double>(s) * crisp_factor_[o] + kb_.output_min(o));
  const double half_up = std::fabs(static_cast<double>(v)) + 0.5;
  const auto magnitude = static_cast<std::int16_t>(static_cast<std::int64_t>(half_up));
  return static_cast<std::int16_t>(v < 0 ? -magnitude : magnitude);
}
// NOLINTEND(bugprone-incorrect-roundings)

bool CompiledEngine::supported(Kernels kernels) {
  switch (kernels) {
    case Kernels::kBest:
    case Kernels::kPortable:
      return true;
    case Kernels::kSsse3:
      return __builtin_cpu_supports("ssse3");
    case Kernels::kAvx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case Kernels::kAvx512:
      return supported(Kernels::kAvx2) && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  }
  return false;
}

CompiledEngine::Kernels CompiledEngine::resolve(Kernels kernels) {
  if (kernels == Kernels::kBest) {
    for (const Kernels k : {Kernels::kAvx512, Kernels::kAvx2, Kernels::kSsse3})
      if (supported(k)) return k;
    return Kernels::kPortable;
  }
  if (!supported(kernels))
    throw std::invalid_argument("the chosen engine kernels are not supported by this processor");
  return kernels;
}

const engine_kernels::KernelSet& CompiledEngine::kernel_set(Kernels kernels) {
  switch (kernels) {
    case Kernels::kSsse3:
      return engine_kernels::kSsse3Kernels;
    case Kernels::kAvx2:
      return engine_kernels::kAvx2Kernels;
    case Kernels::kAvx512:
      return engine_kernels::kAvx512Kernels;
    default:
      return engine_kernels::kPortableKernels;
  }
}

// Sparse accumulation pays while the firing rules are few: its cost grows
// with them, that of the masked one with the vectors of rules and the
// outputs. The limit for each range of outputs is the firing count where
// the measured costs of the kernel set meet.
void CompiledEngine::choose_accumulation(const int* updates) {
  const engine_kernels::KernelSet& k = kernel_set_;
  const int vectors = (num_rules_ + k.width - 1) / k.width;
  for (int first = 0; first < kMaxOutputs; ++first) {
    double per_rule = 0;
    for (int last = first + 1; last <= kMaxOutputs; ++last) {
      per_rule += num_rules_ > 0 ? static_cast<double>(updates[last - 1]) / num_rules_ : 0;
      const double masked = k.masked_ns_fixed + k.masked_ns_per_vector * vectors * (last - first);
      const double sparse = k.sparse_ns_per_rule + k.sparse_ns_per_update * per_rule;
      sparse_limit_[first][last] = static_cast<int>(masked / sparse);
    }
  }
  // Rule by rule, the cost grows with every input, output, rule and term;
  // the byte-parallel path starts higher and grows slowly.
  double small_ns = kSmallNsFixed + kSmallNsPerInput * num_inputs_ +
                    kSmallNsPerOutput * num_outputs_ + kSmallNsPerRule * num_rules_;
  for (int r = 0; r < num_rules_; ++r)
    small_ns += kSmallNsPerTerm * (std::clamp<int>(kb_.num_rule_ants[r], 0, kMaxRuleTerms) +
                                   std::clamp<int>(kb_.num_rule_cons[r], 0, kMaxRuleTerms));
  // Only when the kernels were left to the engine: named kernels are used
  // on every knowledge base, so that each can be checked on any of them.
  small_ = requested_best_ && small_ns < kCompiledNsFixed;
  if (small_) compile_small_rules();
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

// From the firing rules alone when they are few; otherwise by the kernel
// set's masked maximum over each named singleton's rules.
void CompiledEngine::accumulate_outputs(const Strengths& strengths, int first, int last,
                                        std::int16_t (*fuzzy_outputs)[kMaxOutputMfs]) const {
  alignas(16) std::uint8_t acc[engine_kernels::kSlots] = {};  // by slot 8 * output + mf
  const bool sparse =
      accumulation_ == Accumulation::kSparse ||
      (accumulation_ == Accumulation::kAuto && strengths.firing <= sparse_limit_[first][last]);
  if (sparse) {
    const int shift = first * kMaxOutputMfs, width = (last - first) * kMaxOutputMfs;
    const std::uint32_t wanted =
        static_cast<std::uint32_t>(((std::uint64_t{1} << width) - 1) << shift);
    kernel_set_.accumulate_firing(rules_, strengths, consequent_slots_, wanted, acc);
  } else if (first < last) {
    kernel_set_.accumulate(rules_, strengths, first, last, acc);
  }
  for (int o = first; o < last; ++o) {
    const __m128i bytes =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(acc + o * kMaxOutputMfs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(fuzzy_outputs[o]),
                     _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
  }
}

std::int16_t CompiledEngine::defuzzify(int o, const std::int16_t* fuzzy_output) const {
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fuzzy_output));
  const std::int32_t weight_sum = horizontal_sum(_mm_madd_epi16(w, _mm_set1_epi16(1)));
  const std::int32_t weighted_sum = horizontal_sum(_mm_madd_epi16(w, load(positions_[o])));
  return weight_sum <= 0 ? NO_OUTPUT : static_cast<std::int16_t>(weighted_sum / weight_sum);
}

}  // namespace nevra
