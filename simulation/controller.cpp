/*
 * Puts three ways of computing a controller's outputs behind one callable type: the 8-bit engine,
 * the float model and the original design. Each factory does its preparation once and captures the
 * result in the function it returns. The engine and the models are held by shared_ptr, so copies
 * of a returned function share them.
 */
#include "simulation/controller.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "inference/compiled_engine.h"

namespace nevra {
namespace {

// The engine keeps a reference to its knowledge base, so both live together.
struct EightBitEngine {
  // The engine is built from the member kb, not from source, so it does not depend on the caller's
  // object. This needs kb declared before engine, since members are initialized in declaration
  // order.
  explicit EightBitEngine(const KnowledgeBase& source) : kb(source), engine(kb) {}
  KnowledgeBase kb;
  CompiledEngine engine;
  // Reused by each call, so copies of one controller share it and must not run at the same time.
  InferenceState state;

  ControllerOutputs evaluate(std::span<const double> inputs) {
    for (int i = 0; i < kb.num_inputs; ++i) {
      state.crisp_inputs[i] =
          to_stored_input(inputs[i], kb.SCALE, kb.input_min(i), kb.input_max(i));
    }
    engine.evaluate_crisp(state);
    ControllerOutputs outputs;
    for (int o = 0; o < kb.num_outputs; ++o) {
      // An output marked NO_OUTPUT stays empty in the result, which ClosedLoop takes as "keep the
      // last value".
      if (state.scaled_outputs[o] != NO_OUTPUT)
        outputs[o] = static_cast<double>(state.crisp_outputs[o]) / kb.SCALE;
    }
    return outputs;
  }
};

}  // namespace

std::int16_t to_stored_input(double value, int scale, std::int16_t min, std::int16_t max) {
  double stored = std::round(value * scale);  // half away from zero
  // The limits are applied while the value is still a double, because casting one outside the
  // int16 range is undefined. With scale 100 and max 1000, 12.5 becomes 1250 and then 1000.
  if (stored < min) stored = min;
  if (stored > max) stored = max;
  return static_cast<std::int16_t>(stored);
}

Controller eight_bit_controller(const KnowledgeBase& kb) {
  auto engine = std::make_shared<EightBitEngine>(kb);
  return [engine](std::span<const double> inputs) { return engine->evaluate(inputs); };
}

Controller float_model_controller(const KnowledgeBase& kb) {
  auto model = std::make_shared<const FloatModel>(kb);
  return [model](std::span<const double> inputs) { return model->evaluate(inputs); };
}

Controller original_controller(std::shared_ptr<const OriginalDesign> design,
                               const KnowledgeBase& kb) {
  struct Range {
    double min, max;
  };
  std::vector<Range> ranges;
  for (int i = 0; i < kb.num_inputs; ++i) {
    // The ranges are worked out now, so the returned function no longer needs kb.
    ranges.push_back({static_cast<double>(kb.input_min(i)) / kb.SCALE,
                      static_cast<double>(kb.input_max(i)) / kb.SCALE});
  }
  return [design = std::move(design), ranges,
          clamped = std::vector<double>(ranges.size())](std::span<const double> inputs) mutable {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      double x = inputs[i];
      if (x < ranges[i].min) x = ranges[i].min;
      if (x > ranges[i].max) x = ranges[i].max;
      clamped[i] = x;
    }
    return design->evaluate(clamped);
  };
}

std::shared_ptr<const OriginalDesign> load_original_design(const std::string& path,
                                                           const KnowledgeBase& kb,
                                                           std::string* reason) {
  std::shared_ptr<const OriginalDesign> design = OriginalDesign::load_file(path, reason);
  if (!design) return nullptr;
  // Only the counts are compared; the names and order of the inputs are not.
  if (design->num_inputs() != kb.num_inputs || design->num_outputs() != kb.num_outputs) {
    if (reason) {
      *reason = "the design has " + std::to_string(design->num_inputs()) + " inputs and " +
                std::to_string(design->num_outputs()) + " outputs, the knowledge base " +
                std::to_string(kb.num_inputs) + " and " + std::to_string(kb.num_outputs);
    }
    return nullptr;
  }
  return design;
}

}  // namespace nevra
