// The 8-bit evaluation of a knowledge base, as the generated target code
// computes it: fuzzification on the stored point/slope encoding, min/max
// rules, weighted-average defuzzification. Works only on the stored scaled
// fields; allocates nothing.
#pragma once

#include <cstdint>

#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"

namespace nevra {

// scaled_outputs value of an output on which no singleton carries weight.
constexpr std::int16_t NO_OUTPUT = 1000;

struct InferenceState {
  std::int16_t crisp_inputs[kMaxInputs] = {};  // set by the views, never by the engine
  std::int16_t scaled_inputs[kMaxInputs] = {};
  std::int16_t fuzzy_inputs[kMaxInputs][kMaxInputMfs] = {};
  std::int16_t rule_strengths[kMaxRules] = {};
  std::int16_t fuzzy_outputs[kMaxOutputs][kMaxOutputMfs] = {};
  std::int16_t scaled_outputs[kMaxOutputs] = {};
  std::int16_t crisp_outputs[kMaxOutputs] = {};
};

// scaled_inputs from crisp_inputs for every input in use, then evaluate_scaled.
void evaluate_crisp(const KnowledgeBase& kb, InferenceState& st);
// From scaled_inputs to crisp_outputs.
void evaluate_scaled(const KnowledgeBase& kb, InferenceState& st);
void fuzzify_input(const KnowledgeBase& kb, InferenceState& st, int i, ScaledValue x);
std::int16_t input_grade(const KnowledgeBase& kb, int i, int j, ScaledValue x);
void evaluate_rule(const KnowledgeBase& kb, InferenceState& st, int r);
std::int16_t defuzzify(const KnowledgeBase& kb, const InferenceState& st, int o);

}  // namespace nevra
