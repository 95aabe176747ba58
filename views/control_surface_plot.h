// The drawing of a surface window: axes, grid, titles, axis values, the
// curve of the plotted output over the plotted input, and the lists of the
// other variables' current constants.
#pragma once

#include "inference/inference.h"
#include "kb/knowledge_base.h"
#include "toolkit/control_surface_state.h"
#include "toolkit/toolkit.h"

namespace nevra {

// The plot area in client pixels: 256 x 256, a sample s with value v is
// drawn at (kSurfaceLeft + s, kSurfaceTop + 255 - v).
constexpr int kSurfaceLeft = 200;
constexpr int kSurfaceTop = 10;
constexpr int kSurfaceRight = 456;
constexpr int kSurfaceBottom = 266;

// Redraws the whole client area of `win`.
void draw_control_surface(Toolkit& tk, Window win, const KnowledgeBase& kb,
                          const InferenceState& st, const ControlSurfaceState& surface);

}  // namespace nevra
