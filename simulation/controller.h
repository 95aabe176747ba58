// The controllers that run in the loop. Each takes the controller inputs
// in design units (stored units / SCALE) in the knowledge base's input
// order, and gives each output in design units, or nothing when no rule
// carries weight on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "interop/float_model.h"
#include "interop/original_design.h"
#include "kb/knowledge_base.h"

namespace nevra {

using ControllerOutputs = FloatOutputs;
using Controller = std::function<ControllerOutputs(std::span<const double> inputs)>;

// The crisp input the 8-bit engine gets for a real value: value x SCALE,
// rounded half away from zero, clamped into min..max as the evaluator
// window clamps (below min gives min, then above max gives max).
// REQUIRES: value is finite.
std::int16_t to_stored_input(double value, int scale, std::int16_t min, std::int16_t max);

// The 8-bit engine on a copy of kb, compiled once: inputs through
// to_stored_input, outputs the crisp outputs / SCALE.
Controller eight_bit_controller(const KnowledgeBase& kb);

// The float model of kb (interop/float_model.h), which clamps each real
// input into its input's range.
Controller float_model_controller(const KnowledgeBase& kb);

// The original design that kb was imported from, with each real input
// clamped into kb's range of it (stored min and max / SCALE) first.
// REQUIRES: the design has kb's inputs, in kb's order.
Controller original_controller(std::shared_ptr<const OriginalDesign> design,
                               const KnowledgeBase& kb);

// Reads the original design at `path` and checks that it has as many
// inputs and outputs as kb. On failure returns nullptr and sets *reason.
std::shared_ptr<const OriginalDesign> load_original_design(const std::string& path,
                                                           const KnowledgeBase& kb,
                                                           std::string* reason);

}  // namespace nevra
