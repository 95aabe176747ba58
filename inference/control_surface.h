// The control-surface sweep: one output against one input swept over the
// scaled values 0..254, the other inputs held at their crisp values.
#pragma once

#include <array>
#include <cstdint>

#include "inference/inference.h"

namespace nevra {

constexpr int kSurfaceSamples = 255;
using SurfaceSamples = std::array<std::int16_t, kSurfaceSamples>;

// Sample s is scaled_outputs[axis_output] with scaled_inputs[axis_input] = s
// (NO_OUTPUT when nothing fires). The other inputs are converted from
// st.crisp_inputs; st is left as the last sample (s = 254) leaves it.
// REQUIRES: 0 <= axis_input < 8, 0 <= axis_output < 4.
SurfaceSamples compute_surface(const KnowledgeBase& kb, InferenceState& st, int axis_input,
                               int axis_output);

}  // namespace nevra
