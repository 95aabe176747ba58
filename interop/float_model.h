// The float model of a knowledge base: the computation in real numbers that
// the 8-bit engine approximates, and that exported designs reproduce.
//
// Values are in design units: stored units divided by SCALE. Each input term
// is the trapezoid through its points P1..P4 (a vertical edge where two
// neighbouring points coincide); a crisp input is clamped into its input's
// range; a rule's strength is the minimum of its antecedent grades (1 for a
// rule without antecedents); a singleton's strength is the maximum over the
// rules that name it; an output is the sum of strength x position over its
// singletons divided by the sum of strengths, and there is no output when
// that sum is 0.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

// Per output, its crisp value in design units (stored units / SCALE); nullopt = no output.
using FloatOutputs = std::array<std::optional<double>, kMaxOutputs>;

// The grade of x in the trapezoid P1..P4, in 0..1. Points out of order are
// taken as the 8-bit engine takes them: above P3 only the falling edge
// counts, below P1 the grade is 0, otherwise the rising edge, each clamped.
double trapezoid_grade(double x, const std::array<double, kInputMfPoints>& points);

class FloatModel {
 public:
  // Copies what it needs: kb may change or go afterwards. Counts beyond
  // their capacities are cut to them; rule terms that name a variable or a
  // term not in use are ignored (an antecedent of that kind has grade 0).
  explicit FloatModel(const KnowledgeBase& kb);

  int num_inputs() const { return static_cast<int>(inputs_.size()); }
  int num_outputs() const { return static_cast<int>(outputs_.size()); }

  // inputs[i] in design units for every input in use; each is clamped into
  // its input's range first. An input missing from a short span counts as
  // 0 (as at program start), a NaN input gives each of its terms grade 0.
  FloatOutputs evaluate(std::span<const double> inputs) const;

 private:
  struct Input {
    double min, max;
    std::vector<std::array<double, kInputMfPoints>> terms;
  };
  struct Output {
    std::vector<double> positions;
  };
  struct TermRef {
    int variable, term;
  };
  struct Rule {
    std::vector<TermRef> antecedents;  // variable/term of an input; term -1 = never fires
    std::vector<TermRef> consequents;
  };
  std::vector<Input> inputs_;
  std::vector<Output> outputs_;
  std::vector<Rule> rules_;
};

}  // namespace nevra
