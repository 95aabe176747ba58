// Placeholder bodies until the engine lands; they keep the tree linking.
#include "inference/control_surface.h"
#include "inference/grade_text.h"
#include "inference/inference.h"

namespace nevra {
// The signatures match the definitions in inference.cpp and grade_text.cpp, so one program can
// link only one set. The void bodies leave the state as it was.
void evaluate_crisp(const KnowledgeBase&, InferenceState&) {}
void evaluate_scaled(const KnowledgeBase&, InferenceState&) {}
void fuzzify_input(const KnowledgeBase&, InferenceState&, int, ScaledValue) {}
std::int16_t input_grade(const KnowledgeBase&, int, int, ScaledValue) { return 0; }
void evaluate_rule(const KnowledgeBase&, InferenceState&, int) {}
std::int16_t defuzzify(const KnowledgeBase&, const InferenceState&, int) { return NO_OUTPUT; }
SurfaceSamples compute_surface(const KnowledgeBase&, InferenceState&, int, int) {
  SurfaceSamples s;
  // Each sample gets the value that defuzzify returns when an output has no weight.
  s.fill(NO_OUTPUT);
  return s;
}
std::string grade_text(std::int16_t) { return "0.0"; }
}  // namespace nevra
