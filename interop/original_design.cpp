/*
 * Turns design text into a fuzzylite engine and evaluates it on real-valued inputs. Loading from a
 * file reads the text and then follows the same path as loading from text: detect the format,
 * parse, check readiness. An instance is created after the readiness check has passed, and a
 * failed step returns null.
 */
#include "interop/original_design.h"

#include <fl/Headers.h>

#include <cmath>

namespace nevra {

OriginalDesign::OriginalDesign(std::unique_ptr<fl::Engine> engine, DesignFormat format)
    : engine_(std::move(engine)), format_(format) {}

OriginalDesign::~OriginalDesign() = default;

std::unique_ptr<OriginalDesign> OriginalDesign::load_file(const std::string& path,
                                                          std::string* reason) {
  std::string text;
  if (!read_design_file(path, &text, reason)) return nullptr;
  return load_text(text, reason);
}

std::unique_ptr<OriginalDesign> OriginalDesign::load_text(std::string_view text,
                                                          std::string* reason) {
  const std::optional<DesignFormat> format = detect_design_format(text);
  if (!format) {
    *reason = "not a FIS, FCL or FLL design";
    return nullptr;
  }
  std::unique_ptr<fl::Engine> engine = parse_design(text, *format, reason);
  if (!engine) return nullptr;
  std::string status;
  bool ready = false;
  // A throw leaves ready false, so it is reported like an engine that says it is not ready.
  try {
    ready = engine->isReady(&status);
  } catch (const std::exception&) {
  }
  if (!ready) {
    *reason = "fuzzylite cannot evaluate the design: " + printable(status);
    return nullptr;
  }
  return std::unique_ptr<OriginalDesign>(new OriginalDesign(std::move(engine), *format));
}

int OriginalDesign::num_inputs() const {
  return static_cast<int>(engine_->numberOfInputVariables());
}

int OriginalDesign::num_outputs() const {
  return static_cast<int>(engine_->numberOfOutputVariables());
}

// Const covers the pointer, not the engine behind it: each call overwrites the engine's input and
// output values.
FloatOutputs OriginalDesign::evaluate(std::span<const double> inputs) const {
  FloatOutputs result;
  try {
    for (std::size_t i = 0; i < engine_->numberOfInputVariables(); ++i)
      engine_->getInputVariable(i)->setValue(i < inputs.size() ? inputs[i] : 0.0);
    engine_->process();
    // The result has kMaxOutputs slots, so a design with six outputs yields its first four.
    const std::size_t n = std::min<std::size_t>(engine_->numberOfOutputVariables(), kMaxOutputs);
    for (std::size_t o = 0; o < n; ++o) {
      const double value = engine_->getOutputVariable(o)->getValue();
      if (!std::isnan(value)) result[o] = value;
    }
  } catch (const std::exception&) {
    return FloatOutputs{};
  }
  return result;
}

}  // namespace nevra
