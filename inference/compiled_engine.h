// A knowledge base compiled for fast repeated evaluation: the grades of each
// input are computed eight lanes at a time, rule strengths sixteen rules at a
// time as byte minimums over per-input lookup tables, and each singleton's
// accumulated strength as a byte maximum over a mask of the rules naming it.
//
// Every evaluation leaves the InferenceState exactly as evaluate_scaled or
// evaluate_crisp of inference.h would. Knowledge bases whose grades can leave
// 0..255 (a negative slope, as a range with max below min gives), or whose
// rules read rows of inputs beyond the count, are evaluated by those plain
// functions instead.
#pragma once

#include <cstdint>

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

  static constexpr int kLanes = 16;
  static constexpr int kRuleLanes = 224;  // 200 rules rounded up to a multiple of 32
  static constexpr int kMaxColumns = kMaxInputs * kMaxRuleTerms;
  static constexpr int kSlots = kMaxOutputs * kMaxOutputMfs;

 private:
  bool compile_inputs();
  bool compile_rules();
  void fuzzify(InferenceState& st, std::uint8_t (*tables)[kLanes]) const;
  void accumulate_outputs(const std::uint8_t* strengths, InferenceState& st) const;
  void defuzzify_outputs(InferenceState& st) const;

  const KnowledgeBase& kb_;
  using StrengthKernel = void (*)(const std::uint8_t (*tables)[kLanes],
                                  const std::uint8_t* column_input,
                                  const std::uint8_t (*selectors)[kRuleLanes], int columns,
                                  int blocks, std::uint8_t* strengths);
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
  alignas(32) std::uint8_t selectors_[kMaxColumns][kRuleLanes];

  // Per singleton slot named by some rule: 0xFF in the lanes of those rules.
  int num_named_slots_ = 0;
  std::uint8_t named_slot_[kSlots];  // output * 8 + membership function
  alignas(32) std::uint8_t slot_masks_[kSlots][kRuleLanes];

  alignas(16) std::int16_t positions_[kMaxOutputs][kMaxOutputMfs];
};

}  // namespace nevra
