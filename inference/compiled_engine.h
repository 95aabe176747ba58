// A knowledge base compiled for fast repeated evaluation: the grades of each
// input are computed eight lanes at a time, rule strengths 16, 32 or 64
// rules at a time (by the processor's vector width) as byte minimums over
// per-input lookup tables, and each singleton's accumulated strength as a
// byte maximum, either over a mask of the rules naming it or, when few
// rules fire, from the firing rules alone. A knowledge base so small that
// vectors of rules do not pay is evaluated rule by rule instead.
//
// Every evaluation leaves the InferenceState exactly as evaluate_scaled or
// evaluate_crisp of inference.h would, and a sweep gives exactly the samples
// and state of compute_surface's definition. Knowledge bases whose grades
// can leave 0..255 (a negative slope, as a range with max below min gives),
// or whose rules read rows of inputs beyond the count, are evaluated by the
// plain functions instead.
//
// An engine never changes after construction: any number of threads may
// evaluate with one engine at once, each on its own InferenceState.
#pragma once

#include <cstdint>
#include <span>

#include "inference/control_surface.h"
#include "inference/engine_kernels.h"
#include "inference/inference.h"

namespace nevra {

class CompiledEngine {
 public:
  // Which byte kernels the rule and accumulation stages use: the fastest the
  // processor supports, or one named set (so that tests can check each on
  // any machine that has it). kPortable is plain C++ and runs everywhere.
  enum class Kernels { kBest, kPortable, kSsse3, kAvx2, kAvx512 };
  // Whether this processor can run the named kernels (kBest: always).
  static bool supported(Kernels kernels);

  // How singleton strengths are accumulated: by the firing count (the
  // quicker of the two for it), or always one way (for tests and tuning).
  enum class Accumulation { kAuto, kSparse, kMasked };

  // Whether batch rows are clamped into their input's range before scaling.
  enum class Clamp { kNo, kToRange };

  // Compiles kb as it stands. kb must outlive the engine and must not change
  // while the engine is used; compile again after an edit (EngineCache of
  // engine_cache.h does that). Throws std::invalid_argument when the named
  // kernels are not supported here.
  explicit CompiledEngine(const KnowledgeBase& kb, Kernels kernels = Kernels::kBest,
                          Accumulation accumulation = Accumulation::kAuto);

  // True when the knowledge base compiled: evaluations take the byte-parallel
  // path, or go rule by rule where that is quicker for so small a
  // knowledge base. False when its fields fall outside what the compiled
  // form handles: then every evaluation is handed to the plain functions.
  bool fast() const { return fast_; }
  // True when evaluations other than sweeps go rule by rule because that
  // is quicker for this knowledge base. Only with Kernels::kBest: named
  // kernels are used on every knowledge base.
  bool small() const { return small_; }
  // The kernels in use (kBest resolved to the set it chose).
  Kernels kernels() const { return kernels_; }
  const KnowledgeBase& knowledge_base() const { return kb_; }
  // kb.num_inputs and kb.num_outputs within 0..8 and 0..4: the width of a
  // batch's input and output rows.
  int num_inputs() const { return num_inputs_; }
  int num_outputs() const { return num_outputs_; }

  // Same effect on st as evaluate_scaled(kb, st) / evaluate_crisp(kb, st).
  void evaluate_scaled(InferenceState& st) const;
  void evaluate_crisp(InferenceState& st) const;

  // Batch evaluation, `rows` input vectors per call. Row r of
  // scaled_inputs is num_inputs() values, row r of scaled_outputs
  // num_outputs() values; each output row holds the scaled_outputs that
  // evaluate_scaled gives a fresh InferenceState holding that row's scaled
  // inputs (NO_OUTPUT where nothing fires). With threads == 1 it runs on
  // the calling thread and allocates nothing; otherwise (0 or less = one
  // per hardware thread) a batch of some thousands of rows is split over
  // that many threads. Throws std::invalid_argument when a span's size
  // is not rows times its row width.
  void evaluate_scaled_rows(int rows, std::span<const std::int16_t> scaled_inputs,
                            std::span<std::int16_t> scaled_outputs, int threads = 1) const;
  // The same from crisp inputs in stored units: each value is optionally
  // clamped into [input_min, input_max] (below min to min, then above max
  // to max, as the evaluator clamps), then converted as evaluate_crisp
  // converts it. Both output spans have num_outputs() values per row: the
  // crisp outputs, and the scaled ones (NO_OUTPUT where nothing fires; the
  // crisp value there is to_crisp of NO_OUTPUT, as evaluate_crisp leaves it).
  void evaluate_crisp_rows(int rows, std::span<const std::int16_t> crisp_inputs, Clamp clamp,
                           std::span<std::int16_t> crisp_outputs,
                           std::span<std::int16_t> scaled_outputs, int threads = 1) const;

  // Samples s = 0..254 of scaled_outputs[axis_output] with
  // scaled_inputs[axis_input] = s and the other scaled_inputs as st holds
  // them; st is left as evaluating the last sample leaves it. Only the axis
  // input's grades change from sample to sample, so the other antecedents
  // are folded into one base strength per rule first.
  // REQUIRES: 0 <= axis_input < 8, 0 <= axis_output < 4.
  SurfaceSamples sweep(InferenceState& st, int axis_input, int axis_output) const;
  // The same samples without touching st: each is what evaluate_scaled
  // gives a copy of st with scaled_inputs[axis_input] = s. Safe to call
  // from several threads at once.
  // REQUIRES: 0 <= axis_input < 8, 0 <= axis_output < 4.
  void sweep_samples(const InferenceState& st, int axis_input, int axis_output,
                     std::span<std::int16_t, kSurfaceSamples> samples) const;

 private:
  using Table = engine_kernels::Table;
  using Strengths = engine_kernels::Strengths;
  static constexpr int kRuleLanes = engine_kernels::kRuleLanes;

  // kernels with kBest replaced by the best supported set; throws when the
  // named set is not supported.
  static Kernels resolve(Kernels kernels);
  static const engine_kernels::KernelSet& kernel_set(Kernels kernels);
  bool compile_inputs();
  bool compile_rules();
  void transpose_first_terms(const std::uint8_t (*first_terms)[kMaxInputs]);
  // Sets sparse_limit_ and small_ from the compiled rules; updates[o] is
  // the number of singletons all rules name on output o.
  void choose_accumulation(const int* updates);
  // Measured costs of one evaluation, in nanoseconds, that decide small_:
  // rule by rule, a fixed part and parts per input, output, rule and term;
  // on the byte-parallel path, what the smallest knowledge bases take.
  static constexpr double kSmallNsFixed = 8, kSmallNsPerInput = 6.5, kSmallNsPerOutput = 8;
  static constexpr double kSmallNsPerRule = 1, kSmallNsPerTerm = 1.25;
  static constexpr double kCompiledNsFixed = 85;
  // The rule lists of evaluate_small.
  void compile_small_rules();
  // evaluate_scaled rule by rule, for small_ knowledge bases.
  void evaluate_small(InferenceState& st) const;
  // defuzzify over small_named_ alone, one value at a time: a vector load
  // of values just stored one by one would wait for the stores.
  std::int16_t defuzzify_small(int o, const std::int16_t* fuzzy_output) const;
  // The scaled outputs of one row of scaled inputs, on the byte-parallel path.
  void evaluate_row(const std::int16_t* scaled_inputs, std::int16_t* scaled_outputs) const;
  // The fast path of sweep_samples.
  void sweep_tables(const std::int16_t* scaled_inputs, int axis_input, int axis_output,
                    std::int16_t* samples) const;
  // sweep_tables when no rule has two antecedents on the axis input, from
  // the base strengths of the other antecedents.
  void sweep_by_function(const Strengths& base, int axis_input, int axis_output,
                         std::int16_t* samples) const;
  void store_rule_strengths(const Strengths& strengths, InferenceState& st) const;
  // Rows first..last-1 of fuzzy_outputs from the strengths of all rules.
  void accumulate_outputs(const Strengths& strengths, int first, int last,
                          std::int16_t (*fuzzy_outputs)[kMaxOutputMfs]) const;
  std::int16_t defuzzify(int o, const std::int16_t* fuzzy_output) const;
  // to_crisp(s, output_min(o), output_max(o)).
  std::int16_t crisp_output(int o, std::int16_t s) const;

  const KnowledgeBase& kb_;
  bool requested_best_;
  Kernels kernels_;
  const engine_kernels::KernelSet& kernel_set_;
  Accumulation accumulation_;
  bool fast_ = false;
  bool small_ = false;
  int num_inputs_ = 0, num_outputs_ = 0, num_rules_ = 0;

  engine_kernels::InputFields inputs_;

  // A rule with two antecedents on one input uses two columns; the selector
  // kNoTerm reads the table entry 255.
  static constexpr std::uint8_t kNoTerm = 8;
  engine_kernels::RuleTables rules_;
  // The columns that hold an antecedent, in order.
  std::uint8_t all_columns_[engine_kernels::kMaxColumns];
  int num_used_columns_ = 0;
  // 0xFF in the lanes of rules in use, 0 in the padding after them: the
  // strength every rule starts from.
  alignas(64) std::uint8_t rule_lanes_[kRuleLanes];

  // Per rule, the singletons it names as bits 8 * output + membership
  // function.
  std::uint32_t consequent_slots_[kRuleLanes];
  // Sparse accumulation of the outputs first..last-1 is chosen when at most
  // sparse_limit_[first][last] rules fire: its measured break-even with the
  // masked accumulation of the kernel set.
  int sparse_limit_[kMaxOutputs + 1][kMaxOutputs + 1] = {};

  // The rules of a small_ knowledge base for evaluate_small, one after
  // another: a rule's antecedents as indexes into the state's grades (8 per
  // input), then its consequents as indexes into its fuzzy outputs (8 per
  // output).
  static constexpr int kMaxSmallTerms = 64;
  std::uint8_t small_terms_[kMaxSmallTerms];
  std::uint8_t small_ants_[kMaxRules], small_cons_[kMaxRules];
  // Per output, the singletons some rule names: the only ones that can hold
  // a strength, so the weighted average of evaluate_small reads them alone.
  std::uint8_t small_named_[kMaxOutputs][kMaxOutputMfs];
  int small_num_named_[kMaxOutputs] = {};

  alignas(16) std::int16_t positions_[kMaxOutputs][kMaxOutputMfs];
  float crisp_factor_[kMaxOutputs];  // single((max - min) / 255.0)
};

}  // namespace nevra
