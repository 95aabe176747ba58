/*
 * Scales the held inputs into the state, then hands the sweep to an engine compiled for this call
 * alone.
 */
#include "inference/control_surface.h"

#include <algorithm>

#include "inference/compiled_engine.h"

namespace nevra {

SurfaceSamples compute_surface(const KnowledgeBase& kb, InferenceState& st, int axis_input,
                               int axis_output) {
  // The cap keeps i below kMaxInputs.
  for (int i = 0; i < std::min<int>(kb.num_inputs, kMaxInputs); ++i)
    if (i != axis_input)
      st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i));
  return CompiledEngine(kb).sweep(st, axis_input, axis_output);
}

}  // namespace nevra
