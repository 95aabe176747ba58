// The evaluation path of CompiledEngine, in baseline x86-64 (SSE2), in one
// file so that its stages inline into each other: the grades of an input,
// the copy of rule strengths into the state, the choice between sparse and
// masked accumulation, the weighted average and the crisp value. The rule
// and accumulation kernels are in kernels_*.cpp.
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
  Strengths strengths;
  alignas(16) std::int16_t fuzzy_outputs[kMaxOutputs][kMaxOutputMfs];
  // Only the axis input's grades change from sample to sample, and on the
  // flat stretches of its membership functions they repeat: a sample whose
  // grades equal the previous one's has its output too.
  std::uint64_t previous_grades = 0;
  for (int s = 0; s < kSurfaceSamples; ++s) {
    engine_kernels::fuzzify_input(inputs_, axis_input, static_cast<ScaledValue>(s), grades,
                                  tables[axis_input]);
    std::uint64_t axis_grades;  // the table's first eight bytes: one grade per function
    std::memcpy(&axis_grades, tables[axis_input], sizeof axis_grades);
    if (s > 0 && axis_grades == previous_grades) {
      samples[s] = samples[s - 1];
      continue;
    }
    previous_grades = axis_grades;
    kernel_set_.strengths(rules_, tables, axis_columns, num_axis_columns, base.lanes, strengths);
    accumulate_outputs(strengths, axis_output, axis_output + 1, fuzzy_outputs);
    samples[s] = defuzzify(axis_output, fuzzy_outputs[axis_output]);
  }
}

// The plain rules step by step, with the crisp conversion of the compiled
// form: for knowledge bases too small for vectors to pay.
void CompiledEngine::evaluate_small(InferenceState& st) const {
  for (int i = 0; i < num_inputs_; ++i) nevra::fuzzify_input(kb_, st, i, st.scaled_inputs[i]);
  std::memset(st.fuzzy_outputs, 0, sizeof st.fuzzy_outputs);
  for (int r = 0; r < num_rules_; ++r) nevra::evaluate_rule(kb_, st, r);
  for (int o = 0; o < num_outputs_; ++o) {
    st.scaled_outputs[o] = nevra::defuzzify(kb_, st, o);
    st.crisp_outputs[o] = crisp_output(o, st.scaled_outputs[o]);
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
  // The plain rules cost about this much per membership function in use,
  // per rule term and per output; the compiled path a fixed part more, as
  // it works in whole vectors.
  double plain_ns = kPlainNsPerOutput * num_outputs_;
  for (int i = 0; i < num_inputs_; ++i)
    plain_ns += kPlainNsPerMf * std::clamp<int>(kb_.num_input_mfs[i], 0, kMaxInputMfs);
  for (int r = 0; r < num_rules_; ++r)
    plain_ns += kPlainNsPerTerm * (std::clamp<int>(kb_.num_rule_ants[r], 0, kMaxRuleTerms) +
                                   std::clamp<int>(kb_.num_rule_cons[r], 0, kMaxRuleTerms));
  // Only when the kernels were left to the engine: named kernels are used
  // on every knowledge base, so that each can be checked on any of them.
  small_ = requested_best_ && plain_ns < kCompiledNsFixed;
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
