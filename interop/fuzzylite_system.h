// A knowledge base set up in fuzzylite 6 as the same system our engine
// computes, for timing the two side by side: everything lives in the 0..255
// scaled domain, each input MF is a Trapezoid through the breakpoints of its
// stored point/slope encoding, each singleton a Constant at its scaled
// position, with Minimum conjunction, Maximum aggregation of each term's
// activations and a weighted average of the terms.
#pragma once

#include <fl/Headers.h>

#include <memory>

#include "kb/knowledge_base.h"

namespace nevra {

class FuzzyliteSystem {
 public:
  explicit FuzzyliteSystem(const KnowledgeBase& kb);

  // Sets the inputs to the scaled values and processes the engine.
  void evaluate(const std::int16_t* scaled_inputs);
  // The defuzzified scaled value of output o, NaN when nothing fired.
  double output(int o) const;

 private:
  std::unique_ptr<fl::Engine> engine_;
};

}  // namespace nevra
