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

#include "inference/control_surface.h"
#include "inference/inference.h"

namespace nevra {

class CompiledEngine {
 public:
  // Which byte kernels the rule stage uses: the fastest the processor
  // supports, or plain C++ (so that tests can check it on any machine).
  enum class Kernels { kBest, kPortable };

  // Compiles kb as it stands. kb must outlive the engine and must not change
  // while the engine is used; compile again after an edit.
  explicit CompiledEngine(const KnowledgeBase& kb, Kernels kernels = Kernels::kBest);

  // True when evaluations take the byte-parallel path; false when they are
  // handed to the plain functions.
  bool fast() const { return fast_; }

  // Same effect on st as evaluate_scaled(kb, st) / evaluate_crisp(kb, st).
  void evaluate_scaled(InferenceState& st) const;
  void evaluate_crisp(InferenceState& st) const;

  // Samples s = 0..254 of scaled_outputs[axis_output] with
  // scaled_inputs[axis_input] = s and the other scaled_inputs as st holds
  // them; st is left as evaluating the last sample leaves it. Only the axis
  // input's grades change from sample to sample, so the other antecedents
  // are folded into one base strength per rule first.
  // REQUIRES: 0 <= axis_input < 8, 0 <= axis_output < 4.
  SurfaceSamples sweep(InferenceState& st, int axis_input, int axis_output) const;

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

  static StrengthKernel strength_kernel_for(Kernels kernels);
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
