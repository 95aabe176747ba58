// A knowledge base compiled for fast repeated evaluation: the grades of each
// input are computed eight lanes at a time, rule strengths sixteen rules at a
// time as byte minimums over per-input lookup tables, and each singleton's
// accumulated strength as a byte maximum, either over a mask of the rules
// naming it or, when few rules fire, from the firing rules alone.
//
// Every evaluation leaves the InferenceState exactly as evaluate_scaled or
// evaluate_crisp of inference.h would, and a sweep gives exactly the samples
// and state of compute_surface's definition. Knowledge bases whose grades
// can leave 0..255 (a negative slope, as a range with max below min gives),
// or whose rules read rows of inputs beyond the count, are evaluated by the
// plain functions instead.
#pragma once

#include <cstdint>
#include <span>

#include "inference/control_surface.h"
#include "inference/inference.h"

namespace nevra {

class CompiledEngine {
 public:
  // Which byte kernels the rule and accumulation stages use: the fastest the
  // processor supports, or one named set (so that tests can check each on
  // any machine that has it). kPortable is plain C++ and runs everywhere.
  enum class Kernels { kBest, kPortable, kSsse3 };
  // Whether this processor can run the named kernels (kBest: always).
  static bool supported(Kernels kernels);

  // Whether batch rows are clamped into their input's range before scaling.
  enum class Clamp { kNo, kToRange };

  // Compiles kb as it stands. kb must outlive the engine and must not change
  // while the engine is used; compile again after an edit (EngineCache of
  // engine_cache.h does that). Throws std::invalid_argument when the named
  // kernels are not supported here.
  explicit CompiledEngine(const KnowledgeBase& kb, Kernels kernels = Kernels::kBest);

  // True when evaluations take the byte-parallel path; false when they are
  // handed to the plain functions.
  bool fast() const { return fast_; }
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
  // inputs (NO_OUTPUT where nothing fires). Allocates nothing; with
  // threads != 1 (0 = one per hardware thread) large batches are split
  // over that many threads. Throws std::invalid_argument when a span's size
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

  static constexpr int kLanes = 16;
  static constexpr int kRuleLanes = 208;  // 200 rules rounded up to whole blocks of 16
  static constexpr int kMaxColumns = kMaxInputs * kMaxRuleTerms;

  using Table = std::uint8_t[kLanes];
  using StrengthKernel = void (*)(const Table* tables, const std::uint8_t* column_input,
                                  const std::uint8_t (*selectors)[kRuleLanes],
                                  const std::uint8_t* columns, int num_columns, int blocks,
                                  const std::uint8_t* initial, std::uint8_t* strengths);

 private:
  static constexpr int kBlocks = kRuleLanes / kLanes;
  // Rule strengths as bytes, with a bit per rule that fires (strength > 0).
  struct alignas(16) Strengths {
    std::uint8_t lanes[kRuleLanes];
    std::uint16_t firing_bits[kBlocks];
    int firing;
  };

  // kernels with kBest replaced by the best supported set; throws when the
  // named set is not supported.
  static Kernels resolve(Kernels kernels);
  static StrengthKernel strength_kernel_for(Kernels kernels);
  // The scaled outputs of one row of scaled inputs, on the byte-parallel path.
  void evaluate_row(const std::int16_t* scaled_inputs, std::int16_t* scaled_outputs) const;
  // The fast path of sweep_samples: st's inputs but the axis one as tables.
  void sweep_tables(const std::int16_t* scaled_inputs, int axis_input, int axis_output,
                    std::int16_t* samples) const;
  bool compile_inputs();
  bool compile_rules();
  // Grades of input i at x as 16-bit lanes and as the rule table (the grade
  // bytes, then 255 for kNoTerm).
  void fuzzify(int i, ScaledValue x, std::int16_t* grades, Table& table) const;
  void rule_strengths(const Table* tables, const std::uint8_t* columns, int num_columns,
                      const std::uint8_t* initial, Strengths& strengths) const;
  void store_rule_strengths(const Strengths& strengths, InferenceState& st) const;
  // Rows first..last-1 of fuzzy_outputs from the strengths of all rules.
  void accumulate_outputs(const Strengths& strengths, int first, int last,
                          std::int16_t (*fuzzy_outputs)[kMaxOutputMfs]) const;
  std::int16_t defuzzify(int o, const std::int16_t* fuzzy_output) const;

  const KnowledgeBase& kb_;
  Kernels kernels_;
  StrengthKernel strength_kernel_;
  bool fast_ = false;
  int num_inputs_ = 0, num_outputs_ = 0, num_rules_ = 0, num_blocks_ = 0;

  // Per input, one lane per membership function slot.
  struct alignas(16) InputLanes {
    std::int16_t point1[8], slope1[8], point2[8], slope2[8];
    std::int16_t vertical_rise[8];  // 0x00FF where slope1 is 0: grade 255 from point1 on
    std::int16_t vertical_fall[8];  // 0xFFFF where slope2 is 0: grade 0 past point2
    std::int16_t in_use[8];         // 0xFFFF for slots below the count
  };
  InputLanes inputs_[kMaxInputs];

  // A column holds, for every rule, one antecedent's membership function on
  // the column's input, or kNoTerm (the table entry 255) when the rule has
  // none there. A rule with two antecedents on one input uses two columns.
  static constexpr std::uint8_t kNoTerm = 8;
  int num_columns_ = 0;
  std::uint8_t column_input_[kMaxColumns];
  std::uint8_t all_columns_[kMaxColumns];  // 0, 1, 2, ...
  alignas(16) std::uint8_t selectors_[kMaxColumns][kRuleLanes];
  // 0xFF in the lanes of rules in use, 0 in the padding after them: the
  // strength every rule starts from.
  alignas(16) std::uint8_t rule_lanes_[kRuleLanes];

  // Per output: its singletons that some rule names, with a mask of 0xFF in
  // the lanes of those rules; and per rule, the singletons it names as bits
  // 8 * output + membership function.
  int num_named_[kMaxOutputs] = {};
  std::uint8_t named_mf_[kMaxOutputs][kMaxOutputMfs];
  alignas(16) std::uint8_t slot_masks_[kMaxOutputs][kMaxOutputMfs][kRuleLanes];
  std::uint32_t consequent_slots_[kRuleLanes];

  alignas(16) std::int16_t positions_[kMaxOutputs][kMaxOutputMfs];
};

}  // namespace nevra
