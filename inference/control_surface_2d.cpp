/*
 * Fills a 255 by 255 grid one row at a time and writes such a grid as CSV. The knowledge-base
 * overload compiles an engine and forwards to the engine overload, which checks its arguments and
 * scales the held inputs once. Blocks of rows then go to threads, each block sweeping the column
 * input over its own part of the grid.
 */
#include "inference/control_surface_2d.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "inference/parallel_rows.h"

namespace nevra {

Surface2D compute_surface_2d(const KnowledgeBase& kb, const InferenceState& st, int column_input,
                             int row_input, int output, int threads) {
  return compute_surface_2d(CompiledEngine(kb), st, column_input, row_input, output, threads);
}

Surface2D compute_surface_2d(const CompiledEngine& engine, const InferenceState& st,
                             int column_input, int row_input, int output, int threads) {
  auto is_input = [](int i) { return i >= 0 && i < kMaxInputs; };
  if (!is_input(column_input) || !is_input(row_input) || column_input == row_input)
    throw std::invalid_argument("a 2-D surface needs two different inputs");
  if (output < 0 || output >= kMaxOutputs)
    throw std::invalid_argument("a 2-D surface needs an output");

  const KnowledgeBase& kb = engine.knowledge_base();
  InferenceState held = st;
  for (int i = 0; i < engine.num_inputs(); ++i)
    if (i != column_input && i != row_input)
      held.scaled_inputs[i] = to_scaled(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i));

  Surface2D samples(kSurface2DSamples);
  // One row is one sweep of the column input; a row per thread at least.
  parallel_rows(kSurfaceSamples, threads, 1, [&](int first, int last) {
    // The row input changes with y, so each block needs a copy of the shared held state.
    InferenceState row_state = held;
    for (int y = first; y < last; ++y) {
      row_state.scaled_inputs[row_input] = static_cast<ScaledValue>(y);
      // Row y starts at y * 255: row 2 fills samples 510 to 764.
      engine.sweep_samples(
          row_state, column_input, output,
          std::span<std::int16_t, kSurfaceSamples>(
              samples.data() + std::size_t{1} * y * kSurfaceSamples, kSurfaceSamples));
    }
  });
  return samples;
}

std::string surface_2d_csv(const Surface2D& samples) {
  std::string csv;
  for (int y = 0; y < kSurfaceSamples; ++y) {
    for (int x = 0; x < kSurfaceSamples; ++x) {
      if (x) csv += ',';
      const std::int16_t sample = samples[std::size_t{1} * y * kSurfaceSamples + x];
      // A missing output still keeps its comma, so columns stay aligned.
      if (sample != NO_OUTPUT) csv += std::to_string(sample);
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace nevra
