/*
 * Turns a knowledge base into lane tables once, then evaluates single states, batches of rows and
 * sweeps from them. The constructor compiles the inputs first and the rules second; a refusal by
 * either leaves fast_ false, and batches and sweeps then go through evaluate_scaled on an
 * InferenceState. A batch checks its span sizes, splits its rows into ranges, and sends each row
 * either straight to evaluate_row or, for small and uncompiled knowledge bases, through a state.
 * The evaluation methods are const and only read the tables, so threads share them without
 * locking.
 */
#include "inference/compiled_engine.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "inference/parallel_rows.h"

namespace nevra {
namespace {

// Cuts a count to its array's capacity, so that no loop over it indexes past a fixed-size table; a
// negative count becomes 0.
int in_use(int count, int capacity) { return std::clamp(count, 0, capacity); }

// Rows per thread below which starting a thread costs more than it saves.
constexpr int kMinRowsPerThread = 2048;

void check_size(std::size_t size, int rows, int width, const char* what) {
  // The sign is tested first because a negative row count would wrap to a huge value in the cast.
  if (rows < 0 || size != static_cast<std::size_t>(rows) * static_cast<std::size_t>(width))
    throw std::invalid_argument(std::string("batch evaluation: ") + what +
                                " does not hold rows times its row width");
}

// The order matters when max is below min: with min 10 and max 5, an x of 7 rises to 10 and then
// drops to 5. std::clamp is undefined for such a range.
std::int16_t clamp_to_range(std::int16_t x, std::int16_t min, std::int16_t max) {
  if (x < min) x = min;
  if (x > max) x = max;
  return x;
}

}  // namespace

CompiledEngine::CompiledEngine(const KnowledgeBase& kb, Kernels kernels, Accumulation accumulation)
    : kb_(kb),
      requested_best_(kernels == Kernels::kBest),
      kernels_(resolve(kernels)),
      kernel_set_(kernel_set(kernels_)),
      accumulation_(accumulation) {
  num_inputs_ = in_use(kb.num_inputs, kMaxInputs);
  num_outputs_ = in_use(kb.num_outputs, kMaxOutputs);
  num_rules_ = in_use(kb.num_rules, kMaxRules);
  // When compile_inputs refuses, the rule tables are never built, and small_ keeps its initial
  // false.
  fast_ = compile_inputs() && compile_rules();
  for (int o = 0; o < kMaxOutputs; ++o) {
    for (int m = 0; m < kMaxOutputMfs; ++m) positions_[o][m] = kb.output_mf_scaled(o, m, 0);
    crisp_factor_[o] =
        static_cast<float>((std::int32_t{kb.output_max(o)} - kb.output_min(o)) / 255.0);
  }
}

// Columns 0..7 of the selectors from eight bytes per rule (byte i the
// rule's selector on input i): sixteen rules at a time, the two rules of a
// vector interleaved into 16-bit pairs, then an 8 x 8 transpose of those.
void CompiledEngine::transpose_first_terms(const std::uint8_t (*first_terms)[kMaxInputs]) {
  for (int block = 0; block < kRuleLanes / 16; ++block) {
    // Sixteen rules of eight bytes fill eight vectors, vector k holding rules 2k and 2k + 1. The
    // aligned loads rely on first_terms being 16-byte aligned.
    const auto* words = reinterpret_cast<const __m128i*>(first_terms + 16 * block);
    __m128i pairs[8];
    for (int k = 0; k < 8; ++k) {
      const __m128i v = _mm_load_si128(words + k);
      pairs[k] = _mm_unpacklo_epi8(v, _mm_srli_si128(v, 8));
    }
    __m128i a[8], b[8];
    // Each a vector covers four inputs of two pairs: a[0] has inputs 0..3 of rules 0..3, a[1]
    // inputs 4..7 of the same rules.
    for (int k = 0; k < 4; ++k) {
      a[2 * k] = _mm_unpacklo_epi16(pairs[2 * k], pairs[2 * k + 1]);
      a[2 * k + 1] = _mm_unpackhi_epi16(pairs[2 * k], pairs[2 * k + 1]);
    }
    // Now b[0] holds inputs 0 and 1 of rules 0..7, b[1] inputs 2 and 3, and so on; b[4..7] repeat
    // this for rules 8..15. Joining halves of b[k] and b[k + 4] therefore completes columns 2k and
    // 2k + 1.
    b[0] = _mm_unpacklo_epi32(a[0], a[2]);
    b[1] = _mm_unpackhi_epi32(a[0], a[2]);
    b[2] = _mm_unpacklo_epi32(a[1], a[3]);
    b[3] = _mm_unpackhi_epi32(a[1], a[3]);
    b[4] = _mm_unpacklo_epi32(a[4], a[6]);
    b[5] = _mm_unpackhi_epi32(a[4], a[6]);
    b[6] = _mm_unpacklo_epi32(a[5], a[7]);
    b[7] = _mm_unpackhi_epi32(a[5], a[7]);
    for (int k = 0; k < 4; ++k) {
      auto* low = reinterpret_cast<__m128i*>(rules_.selectors[2 * k] + 16 * block);
      auto* high = reinterpret_cast<__m128i*>(rules_.selectors[2 * k + 1] + 16 * block);
      _mm_store_si128(low, _mm_unpacklo_epi64(b[k], b[k + 4]));
      _mm_store_si128(high, _mm_unpackhi_epi64(b[k], b[k + 4]));
    }
  }
}

// False when a slope in use is negative: its grades can leave 0..255.
bool CompiledEngine::compile_inputs() {
  engine_kernels::InputFields& f = inputs_;
  // Lanes no membership function fills keep in_use 0, which masks their grade to 0.
  std::memset(&f, 0, sizeof f);
  for (int i = 0; i < num_inputs_; ++i) {
    const int count = in_use(kb_.num_input_mfs[i], kMaxInputMfs);
    for (int j = 0; j < count; ++j) {
      const std::int16_t slope1 = kb_.input_mf_scaled(i, j, 1);
      const std::int16_t slope2 = kb_.input_mf_scaled(i, j, 3);
      if (slope1 < 0 || slope2 < 0) return false;
      const int lane = kMaxInputMfs * i + j;
      f.point1[lane] = kb_.input_mf_scaled(i, j, 0);
      f.point2[lane] = kb_.input_mf_scaled(i, j, 2);
      // Distances are whole numbers, so a slope above 255 already saturates the grade at distance
      // 1: 300 and 255 both give 255 there, and both give 0 at distance 0. The clamp keeps
      // products within 255 * 255 = 65025, which fits 16 unsigned bits.
      f.slope1[lane] = std::min<std::int16_t>(slope1, 255);
      f.slope2[lane] = std::min<std::int16_t>(slope2, 255);
      // A zero slope stands for a vertical edge: the rise mask forces 255 from point1 on, the fall
      // mask forces 0 beyond point2.
      f.vertical_rise[lane] = slope1 == 0 ? 0x00FF : 0;
      f.vertical_fall[lane] = slope2 == 0 ? -1 : 0;
      f.in_use[lane] = -1;
    }
  }
  return true;
}

// False when an antecedent names an input beyond the count: the plain rules
// read that input's row as an earlier evaluation left it.
bool CompiledEngine::compile_rules() {
  engine_kernels::RuleTables& t = rules_;
  t.num_rules = num_rules_;
  // Column i holds the first antecedent of each rule on input i, gathered
  // rule by rule as a row of bytes and then transposed; a second or
  // third antecedent on one input goes to a column added for it.
  alignas(16) std::uint8_t first_terms[kRuleLanes][kMaxInputs];
  // The table entry kNoTerm selects is 255, which leaves a byte minimum unchanged, so rules
  // without an antecedent on an input need no special case.
  std::memset(first_terms, kNoTerm, sizeof first_terms);
  // Zero can mean "none" because column 0 always belongs to first antecedents; added columns are
  // numbered from kMaxInputs.
  int extra_column[kMaxInputs][kMaxRuleTerms] = {};  // 0: none yet
  t.num_columns = kMaxInputs;
  for (int i = 0; i < kMaxInputs; ++i) t.column_input[i] = static_cast<std::uint8_t>(i);
  unsigned used_columns_low = 0;
  std::uint64_t used_extra_columns = 0;
  for (int r = 0; r < num_rules_; ++r) {
    const int num_ants = in_use(kb_.num_rule_ants[r], kMaxRuleTerms);
    unsigned seen = 0;  // inputs this rule has an antecedent on
    for (int j = 0; j < num_ants; ++j) {
      const int code = kb_.rule_ant(r, j);
      const int i = term_input(code);
      if (i >= num_inputs_) return false;
      const auto mf = static_cast<std::uint8_t>(term_mf(code));
      if (!(seen & (1u << i))) {
        seen |= 1u << i;
        first_terms[r][i] = mf;
        continue;
      }
      // At least 1 here. A rule with three antecedents on input 2 puts the second in column
      // extra_column[2][1] and the third in extra_column[2][2]; other rules with repeats on that
      // input share those columns.
      int k = 0;  // earlier antecedents of this rule on input i
      for (int e = 0; e < j; ++e) k += term_input(kb_.rule_ant(r, e)) == i;
      if (extra_column[i][k] == 0) {
        extra_column[i][k] = t.num_columns;
        t.column_input[t.num_columns] = static_cast<std::uint8_t>(i);
        std::memset(t.selectors[t.num_columns], kNoTerm, sizeof t.selectors[0]);
        ++t.num_columns;
      }
      t.selectors[extra_column[i][k]][r] = mf;
      used_extra_columns |= std::uint64_t{1} << extra_column[i][k];
    }
    // First-antecedent columns are numbered like the inputs, so the input bits serve directly as
    // column bits.
    used_columns_low |= seen;
  }
  transpose_first_terms(first_terms);
  const std::uint64_t used_columns = used_extra_columns | used_columns_low;

  // The strength stage goes through the columns some rule uses.
  num_used_columns_ = 0;
  for (int c = 0; c < t.num_columns; ++c)
    if (used_columns & (std::uint64_t{1} << c))
      all_columns_[num_used_columns_++] = static_cast<std::uint8_t>(c);

  std::memset(rule_lanes_, 0, sizeof rule_lanes_);
  // A rule without antecedents keeps 255 and fires fully, while the zero padding can never rise
  // under a minimum and so never counts as firing.
  for (int r = 0; r < num_rules_; ++r) rule_lanes_[r] = 0xFF;
  std::memset(t.slot_bits, 0, sizeof t.slot_bits);
  std::memset(consequent_slots_, 0, sizeof consequent_slots_);
  if (kernel_set_.byte_masks) std::memset(t.slot_masks, 0, sizeof t.slot_masks);
  int updates[kMaxOutputs] = {};  // per output, the singletons all rules name on it
  for (int r = 0; r < num_rules_; ++r) {
    std::uint32_t slots = 0;
    for (int j = 0; j < in_use(kb_.num_rule_cons[r], kMaxRuleTerms); ++j) {
      const int code = kb_.rule_con(r, j);
      // Output 1 with membership function 3 is bit 1 * 8 + 3 = 11. Being a set, it counts a
      // singleton named twice by one rule once.
      slots |= std::uint32_t{1} << (term_output(code) * kMaxOutputMfs + term_mf(code));
    }
    consequent_slots_[r] = slots;
    for (std::uint32_t left = slots; left != 0; left &= left - 1) {
      const int slot = __builtin_ctz(left);
      // Rule 70, for example, is bit 6 of word 1.
      t.slot_bits[slot][r / 64] |= std::uint64_t{1} << (r % 64);
      if (kernel_set_.byte_masks) t.slot_masks[slot][r] = 0xFF;
      ++updates[slot / kMaxOutputMfs];
    }
  }
  // Comes last because it needs the finished rule tables and the complete update counts.
  choose_accumulation(updates);
  return true;
}

void CompiledEngine::evaluate_scaled_rows(int rows, std::span<const std::int16_t> scaled_inputs,
                                          std::span<std::int16_t> scaled_outputs,
                                          int threads) const {
  check_size(scaled_inputs.size(), rows, num_inputs_, "the input span");
  check_size(scaled_outputs.size(), rows, num_outputs_, "the output span");
  parallel_rows(rows, threads, kMinRowsPerThread, [&](int first, int last) {
    // The leading std::size_t{1} makes the product 64 bits wide: 400,000,000 rows of 8 inputs is
    // 3.2 billion, beyond an int.
    const std::int16_t* in = scaled_inputs.data() + std::size_t{1} * first * num_inputs_;
    std::int16_t* out = scaled_outputs.data() + std::size_t{1} * first * num_outputs_;
    if (fast_ && !small_) {
      for (int r = first; r < last; ++r, in += num_inputs_, out += num_outputs_)
        evaluate_row(in, out);
      return;
    }
    // One state serves the whole range, and each row's inputs overwrite the previous row's before
    // evaluation. It is local to the call, so threads never share it.
    InferenceState st;
    for (int r = first; r < last; ++r, in += num_inputs_, out += num_outputs_) {
      std::copy(in, in + num_inputs_, st.scaled_inputs);
      evaluate_scaled(st);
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
      if (fast_ && !small_) {
        evaluate_row(scaled, scaled_out);
      } else {
        InferenceState st;
        std::copy(scaled, scaled + num_inputs_, st.scaled_inputs);
        evaluate_scaled(st);
        std::copy(st.scaled_outputs, st.scaled_outputs + num_outputs_, scaled_out);
      }
      // Reads back the scaled row just written, so the two output spans must not overlap.
      // NO_OUTPUT is converted like any other value.
      for (int o = 0; o < num_outputs_; ++o) crisp_out[o] = crisp_output(o, scaled_out[o]);
    }
  });
}

// Crisp inputs are scaled as they stand, without the range clamp a batch can ask for.
void CompiledEngine::evaluate_crisp(InferenceState& st) const {
  for (int i = 0; i < num_inputs_; ++i)
    st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb_.input_min(i), kb_.input_max(i));
  evaluate_scaled(st);
}

SurfaceSamples CompiledEngine::sweep(InferenceState& st, int axis_input, int axis_output) const {
  SurfaceSamples samples;
  sweep_samples(st, axis_input, axis_output, samples);
  // The samples leave st untouched, so the last one, 254, is evaluated once more on st itself to
  // give it the state a sweep must end in.
  st.scaled_inputs[axis_input] = kSurfaceSamples - 1;
  evaluate_scaled(st);
  return samples;
}

void CompiledEngine::sweep_samples(const InferenceState& st, int axis_input, int axis_output,
                                   std::span<std::int16_t, kSurfaceSamples> samples) const {
  // small_ is not consulted: sweeps use the tables even where single evaluations go rule by rule.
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
