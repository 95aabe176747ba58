// A design of another fuzzy tool (FIS, FCL or FLL), evaluated as fuzzylite
// evaluates it: with the design's own shapes, operators and defuzzifier.
// The fidelity report compares a knowledge base imported from it with this.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "interop/design_text.h"
#include "interop/float_model.h"

namespace nevra {

// Not thread-safe: evaluating runs the fuzzylite engine it holds (and
// fuzzylite keeps some settings in globals). Use one instance per thread.
class OriginalDesign {
 public:
  // Reads the file (format recognised by its content) and parses it. On
  // failure returns null and sets *reason (never empty).
  static std::unique_ptr<OriginalDesign> load_file(const std::string& path, std::string* reason);
  static std::unique_ptr<OriginalDesign> load_text(std::string_view text, std::string* reason);
  ~OriginalDesign();

  DesignFormat format() const { return format_; }
  int num_inputs() const;
  int num_outputs() const;  // as in the design; evaluate gives the first kMaxOutputs

  // inputs in the design's order and units (a missing one counts as 0).
  // An output that the design leaves undefined (NaN: no rule fired and no
  // default) is nullopt; so is every output when fuzzylite fails.
  FloatOutputs evaluate(std::span<const double> inputs) const;

  // The fuzzylite engine itself, for the importer.
  const fl::Engine& engine() const { return *engine_; }

 private:
  OriginalDesign(std::unique_ptr<fl::Engine> engine, DesignFormat format);
  std::unique_ptr<fl::Engine> engine_;
  DesignFormat format_;
};

}  // namespace nevra
