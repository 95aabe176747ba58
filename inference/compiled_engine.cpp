#include "inference/compiled_engine.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "inference/parallel_rows.h"

namespace nevra {
namespace {

int in_use(int count, int capacity) { return std::clamp(count, 0, capacity); }

// Rows per thread below which starting a thread costs more than it saves.
constexpr int kMinRowsPerThread = 2048;

void check_size(std::size_t size, int rows, int width, const char* what) {
  if (rows < 0 || size != static_cast<std::size_t>(rows) * static_cast<std::size_t>(width))
    throw std::invalid_argument(std::string("batch evaluation: ") + what +
                                " does not hold rows times its row width");
}

std::int16_t clamp_to_range(std::int16_t x, std::int16_t min, std::int16_t max) {
  if (x < min) x = min;
  if (x > max) x = max;
  return x;
}

}  // namespace

CompiledEngine::CompiledEngine(const KnowledgeBase& kb, Kernels kernels, Accumulation accumulation)
    : kb_(kb),
      kernels_(resolve(kernels)),
      kernel_set_(kernel_set(kernels_)),
      accumulation_(accumulation) {
  num_inputs_ = in_use(kb.num_inputs, kMaxInputs);
  num_outputs_ = in_use(kb.num_outputs, kMaxOutputs);
  num_rules_ = in_use(kb.num_rules, kMaxRules);
  fast_ = compile_inputs() && compile_rules();
  for (int o = 0; o < kMaxOutputs; ++o) {
    for (int m = 0; m < kMaxOutputMfs; ++m) positions_[o][m] = kb.output_mf_scaled(o, m, 0);
    crisp_factor_[o] =
        static_cast<float>((std::int32_t{kb.output_max(o)} - kb.output_min(o)) / 255.0);
  }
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
  engine_kernels::RuleTables& t = rules_;
  t.num_rules = num_rules_;
  std::int16_t ants[kMaxRules][kMaxRuleTerms], cons[kMaxRules][kMaxRuleTerms];
  int num_ants[kMaxRules], num_cons[kMaxRules];
  // The columns each input needs: the most antecedents one rule has on it.
  int columns_of_input[kMaxInputs] = {};
  for (int r = 0; r < num_rules_; ++r) {
    num_ants[r] = in_use(kb_.num_rule_ants[r], kMaxRuleTerms);
    num_cons[r] = in_use(kb_.num_rule_cons[r], kMaxRuleTerms);
    int on_input[kMaxInputs] = {};
    for (int j = 0; j < num_ants[r]; ++j) {
      ants[r][j] = kb_.rule_ant(r, j);
      const int i = term_input(ants[r][j]);
      if (i >= num_inputs_) return false;
      columns_of_input[i] = std::max(columns_of_input[i], ++on_input[i]);
    }
    for (int j = 0; j < num_cons[r]; ++j) cons[r][j] = kb_.rule_con(r, j);
  }
  int first_column[kMaxInputs];
  t.num_columns = 0;
  for (int i = 0; i < kMaxInputs; ++i) {
    first_column[i] = t.num_columns;
    for (int k = 0; k < columns_of_input[i]; ++k) {
      t.column_input[t.num_columns] = static_cast<std::uint8_t>(i);
      all_columns_[t.num_columns] = static_cast<std::uint8_t>(t.num_columns);
      ++t.num_columns;
    }
  }
  std::memset(t.selectors, kNoTerm, sizeof t.selectors[0] * t.num_columns);
  for (int r = 0; r < num_rules_; ++r) {
    int on_input[kMaxInputs] = {};
    for (int j = 0; j < num_ants[r]; ++j) {
      const int i = term_input(ants[r][j]);
      t.selectors[first_column[i] + on_input[i]++][r] =
          static_cast<std::uint8_t>(term_mf(ants[r][j]));
    }
  }

  std::memset(rule_lanes_, 0, sizeof rule_lanes_);
  for (int r = 0; r < num_rules_; ++r) rule_lanes_[r] = 0xFF;
  std::memset(t.slot_bits, 0, sizeof t.slot_bits);
  std::memset(consequent_slots_, 0, sizeof consequent_slots_);
  std::uint32_t named_slots = 0;
  for (int r = 0; r < num_rules_; ++r) {
    std::uint32_t slots = 0;
    for (int j = 0; j < num_cons[r]; ++j)
      slots |= std::uint32_t{1} << (term_output(cons[r][j]) * kMaxOutputMfs + term_mf(cons[r][j]));
    consequent_slots_[r] = slots;
    named_slots |= slots;
    for (std::uint32_t left = slots; left != 0; left &= left - 1)
      t.slot_bits[__builtin_ctz(left)][r / 64] |= std::uint64_t{1} << (r % 64);
  }
  if (kernel_set_.byte_masks) {
    std::memset(t.slot_masks, 0, sizeof t.slot_masks);
    for (int r = 0; r < num_rules_; ++r)
      for (std::uint32_t left = consequent_slots_[r]; left != 0; left &= left - 1)
        t.slot_masks[__builtin_ctz(left)][r] = 0xFF;
  }
  for (int o = 0; o < kMaxOutputs; ++o)
    num_named_[o] = __builtin_popcount((named_slots >> (o * kMaxOutputMfs)) & 0xFF);
  choose_accumulation();
  return true;
}

void CompiledEngine::evaluate_scaled_rows(int rows, std::span<const std::int16_t> scaled_inputs,
                                          std::span<std::int16_t> scaled_outputs,
                                          int threads) const {
  check_size(scaled_inputs.size(), rows, num_inputs_, "the input span");
  check_size(scaled_outputs.size(), rows, num_outputs_, "the output span");
  parallel_rows(rows, threads, kMinRowsPerThread, [&](int first, int last) {
    const std::int16_t* in = scaled_inputs.data() + std::size_t{1} * first * num_inputs_;
    std::int16_t* out = scaled_outputs.data() + std::size_t{1} * first * num_outputs_;
    if (fast_) {
      for (int r = first; r < last; ++r, in += num_inputs_, out += num_outputs_)
        evaluate_row(in, out);
      return;
    }
    InferenceState st;
    for (int r = first; r < last; ++r, in += num_inputs_, out += num_outputs_) {
      std::copy(in, in + num_inputs_, st.scaled_inputs);
      nevra::evaluate_scaled(kb_, st);
      std::copy(st.scaled_outputs, st.scaled_outputs + num_outputs_, out);
    }
  });
}

void CompiledEngine::evaluate_crisp_rows(int rows, std::span<const std::int16_t> crisp_inputs,
                                         Clamp clamp, std::span<std::int16_t> crisp_outputs,
                                         std::span<std::int16_t> scaled_outputs,
                                         int threads) const {
  check_size(crisp_inputs.size(), rows, num_inputs_, "the input span");
  check_size(crisp_outputs.size(), rows, num_outputs_, "the crisp output span");
  check_size(scaled_outputs.size(), rows, num_outputs_, "the scaled output span");
  parallel_rows(rows, threads, kMinRowsPerThread, [&](int first, int last) {
    std::int16_t scaled[kMaxInputs];
    for (int r = first; r < last; ++r) {
      const std::int16_t* in = crisp_inputs.data() + std::size_t{1} * r * num_inputs_;
      std::int16_t* scaled_out = scaled_outputs.data() + std::size_t{1} * r * num_outputs_;
      std::int16_t* crisp_out = crisp_outputs.data() + std::size_t{1} * r * num_outputs_;
      for (int i = 0; i < num_inputs_; ++i) {
        const std::int16_t min = kb_.input_min(i), max = kb_.input_max(i);
        const std::int16_t x = clamp == Clamp::kToRange ? clamp_to_range(in[i], min, max) : in[i];
        scaled[i] = to_scaled(x, min, max);
      }
      if (fast_) {
        evaluate_row(scaled, scaled_out);
      } else {
        InferenceState st;
        std::copy(scaled, scaled + num_inputs_, st.scaled_inputs);
        nevra::evaluate_scaled(kb_, st);
        std::copy(st.scaled_outputs, st.scaled_outputs + num_outputs_, scaled_out);
      }
      for (int o = 0; o < num_outputs_; ++o) crisp_out[o] = crisp_output(o, scaled_out[o]);
    }
  });
}

void CompiledEngine::evaluate_crisp(InferenceState& st) const {
  for (int i = 0; i < num_inputs_; ++i)
    st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb_.input_min(i), kb_.input_max(i));
  evaluate_scaled(st);
}

SurfaceSamples CompiledEngine::sweep(InferenceState& st, int axis_input, int axis_output) const {
  SurfaceSamples samples;
  sweep_samples(st, axis_input, axis_output, samples);
  st.scaled_inputs[axis_input] = kSurfaceSamples - 1;
  evaluate_scaled(st);
  return samples;
}

void CompiledEngine::sweep_samples(const InferenceState& st, int axis_input, int axis_output,
                                   std::span<std::int16_t, kSurfaceSamples> samples) const {
  if (fast_ && axis_input < num_inputs_ && axis_output < num_outputs_)
    return sweep_tables(st.scaled_inputs, axis_input, axis_output, samples.data());
  // The axis input or output takes no part in an evaluation (or the plain
  // rules evaluate): sample by sample, as the definition goes.
  InferenceState copy = st;
  for (int s = 0; s < kSurfaceSamples; ++s) {
    copy.scaled_inputs[axis_input] = static_cast<ScaledValue>(s);
    evaluate_scaled(copy);
    samples[s] = copy.scaled_outputs[axis_output];
  }
}

}  // namespace nevra
