// Plot tables shared by the evaluator and the membership function windows:
// the points in variable units, and their scaled positions.
#pragma once

#include <cstdint>

#include "kb/knowledge_base.h"

namespace nevra {

struct PlotTables {
  std::int16_t plot_in_points[kMaxInputs][kMaxInputMfs][kInputMfPoints] = {};
  std::int16_t plot_in_scaled[kMaxInputs][kMaxInputMfs][kInputMfPoints] = {};
  std::int16_t plot_out_points[kMaxOutputs][kMaxOutputMfs] = {};
  std::int16_t plot_out_scaled[kMaxOutputs][kMaxOutputMfs] = {};
};

}  // namespace nevra
