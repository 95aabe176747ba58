#include "inference/control_surface.h"

#include <algorithm>

#include "inference/compiled_engine.h"

namespace nevra {

SurfaceSamples compute_surface(const KnowledgeBase& kb, InferenceState& st, int axis_input,
                               int axis_output) {
  for (int i = 0; i < std::min<int>(kb.num_inputs, kMaxInputs); ++i)
    if (i != axis_input)
      st.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i));
  const CompiledEngine engine(kb);
  SurfaceSamples samples;
  for (int s = 0; s < kSurfaceSamples; ++s) {
    st.scaled_inputs[axis_input] = static_cast<ScaledValue>(s);
    engine.evaluate_scaled(st);
    samples[s] = st.scaled_outputs[axis_output];
  }
  return samples;
}

}  // namespace nevra
