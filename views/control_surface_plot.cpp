/*
 * Paints a surface window from scratch out of state that it reads but does not change. The client
 * area is cleared first, then axes, grid, titles and axis values are laid down, so that the curve
 * comes out on top of the grid. The two lists of constants follow below the plot. Helpers that
 * draw lines set their own pen and do not rely on the one left by the step before.
 */
#include "views/control_surface_plot.h"

#include <string>

#include "toolkit/number_text.h"
#include "toolkit/plot_frame.h"

namespace nevra {
namespace {

constexpr Pen kCurvePen{2, Pattern::solid, LineStyle::solid, kRed};
constexpr int kGridStep = 32;

constexpr int kListTop = 335;
constexpr int kListRowHeight = 12;
constexpr int kListHeadingRise = 15;
constexpr int kInputListX = 10;
constexpr int kOutputListX = 300;
constexpr int kValueColumn = 150;  // from the list's x
constexpr int kUnitsColumn = 200;

// The five values written along an axis. Computed in int so that a range
// wider than 16 bits does not wrap; divisions truncate toward zero.
struct AxisValues {
  int min, first_quarter, mid, third_quarter, max;
};

// The quarters are halved from the truncated middle, not from the full range. For -10 to 5 the
// middle is 15 / 2 - 10 = -3, the first quarter 7 / 2 - 10 = -7 and the third 8 / 2 - 3 = 1.
AxisValues axis_values(int min, int max) {
  const int mid = (max - min) / 2 + min;
  return {min, (mid - min) / 2 + min, mid, (max - mid) / 2 + mid, max};
}

std::string units_title(std::string_view units) { return "\t(" + std::string(units) + ")"; }

void draw_axes(Toolkit& tk, Window win) {
  tk.set_cpen(win, kAxisPen);
  // One stroke down the left side and along the bottom, at x 199 and y 267, just outside the 256 x
  // 256 sample area.
  tk.move_to(win, {kSurfaceLeft - 1, kSurfaceTop});
  tk.draw_line(win, {kSurfaceLeft - 1, kSurfaceBottom + 1});
  tk.draw_line(win, {kSurfaceRight, kSurfaceBottom + 1});
}

void draw_grid(Toolkit& tk, Window win) {
  tk.set_cpen(win, kGridPen);
  // Starts one step in, at x 232, because the axis already marks the left edge; the last line
  // falls on x 456.
  for (int x = kSurfaceLeft + kGridStep; x <= kSurfaceRight + 1; x += kGridStep)
    draw_segment(tk, win, {x, kSurfaceTop}, {x, kSurfaceBottom});
  for (int y = kSurfaceTop; y <= kSurfaceBottom; y += kGridStep)
    draw_segment(tk, win, {kSurfaceLeft, y}, {kSurfaceRight, y});
}

void draw_titles(Toolkit& tk, Window win, const KnowledgeBase& kb, int x_input, int y_output) {
  tk.draw_text(win, kSurfaceLeft + 10, kSurfaceBottom + 30,
               kb.input_name(x_input) + units_title(kb.input_units(x_input)));
  tk.draw_text(win, 10, kSurfaceTop + 128, kb.output_name(y_output));
  tk.draw_text(win, 10, kSurfaceTop + 143, units_title(kb.output_units(y_output)));
}

// Larger values stand higher, as in sample_point, so the texts run from the maximum down to the
// minimum at 64-pixel steps, with the top one set 8 pixels below the edge.
void draw_vertical_values(Toolkit& tk, Window win, const AxisValues& v) {
  const int x = kSurfaceLeft - 32;
  tk.draw_text(win, x, kSurfaceTop + 8, int_text(v.max));
  tk.draw_text(win, x, kSurfaceTop + 64, int_text(v.third_quarter));
  tk.draw_text(win, x, kSurfaceTop + 128, int_text(v.mid));
  tk.draw_text(win, x, kSurfaceTop + 192, int_text(v.first_quarter));
  tk.draw_text(win, x, kSurfaceBottom, int_text(v.min));
}

void draw_horizontal_values(Toolkit& tk, Window win, const AxisValues& v) {
  const int y = kSurfaceBottom + 15;
  tk.draw_text(win, kSurfaceLeft - 4, y, int_text(v.min));
  tk.draw_text(win, kSurfaceLeft + 60, y, int_text(v.first_quarter));
  tk.draw_text(win, kSurfaceLeft + 124, y, int_text(v.mid));
  tk.draw_text(win, kSurfaceLeft + 188, y, int_text(v.third_quarter));
  tk.draw_text(win, kSurfaceRight - 16, y, int_text(v.max));
}

// Client y grows downward, so the value is subtracted: 255 lands on y 10 and 0 on y 265.
Point sample_point(int s, int value) { return {kSurfaceLeft + s, kSurfaceTop + 255 - value}; }

// From the first sample with a value up to the first later gap; whatever
// follows a gap is not drawn.
void draw_curve(Toolkit& tk, Window win, const SurfaceSamples& samples) {
  // Leading samples without an output are skipped. If samples 0 to 9 and sample 100 are NO_OUTPUT
  // and those between have values, the curve runs from x 210 to x 299.
  int k = 0;
  while (k < kSurfaceSamples && samples[k] == NO_OUTPUT) ++k;
  if (k == kSurfaceSamples) return;
  tk.set_cpen(win, kCurvePen);
  tk.move_to(win, sample_point(k, samples[k]));
  // Every line continues from the end of the last one, so the move to the first valued sample has
  // to come before this loop.
  for (int i = k + 1; i < kSurfaceSamples && samples[i] < NO_OUTPUT; ++i)
    tk.draw_line(win, sample_point(i, samples[i]));
}

void draw_constant_row(Toolkit& tk, Window win, int x, int row, const char* name, int value,
                       const char* units) {
  const int y = kListTop + kListRowHeight * row;
  tk.draw_text(win, x, y, name);
  tk.draw_text(win, x + kValueColumn, y, int_text(value));
  tk.draw_text(win, x + kUnitsColumn, y, units);
}

void draw_constant_inputs(Toolkit& tk, Window win, const KnowledgeBase& kb,
                          const InferenceState& st, int x_input) {
  tk.draw_text(win, kInputListX, kListTop - kListHeadingRise, "Constant Inputs");
  // Rows are counted apart from the inputs so that leaving out the plotted one makes no gap: with
  // input 1 of three plotted, inputs 0 and 2 take rows 0 and 1.
  int row = 0;
  for (int i = 0; i < kb.num_inputs; ++i) {
    if (i == x_input) continue;
    draw_constant_row(tk, win, kInputListX, row++, kb.input_name(i), st.crisp_inputs[i],
                      kb.input_units(i));
  }
}

void draw_constant_outputs(Toolkit& tk, Window win, const KnowledgeBase& kb,
                           const InferenceState& st, int y_output) {
  tk.draw_text(win, kOutputListX, kListTop - kListHeadingRise, "Constant Outputs");
  int row = 0;
  for (int o = 0; o < kb.num_outputs; ++o) {
    if (o == y_output) continue;
    draw_constant_row(tk, win, kOutputListX, row++, kb.output_name(o), st.crisp_outputs[o],
                      kb.output_units(o));
  }
}

}  // namespace

void draw_control_surface(Toolkit& tk, Window win, const KnowledgeBase& kb,
                          const InferenceState& st, const ControlSurfaceState& surface) {
  // The plotted indices belong to the stored curve. The axis indices may already have changed in a
  // newly opened axes dialog, and using them would label the old curve with the wrong variables.
  const int x_input = surface.plotted_input;
  const int y_output = surface.plotted_output;
  clear_client_area(tk, win);
  draw_axes(tk, win);
  draw_grid(tk, win);
  draw_titles(tk, win, kb, x_input, y_output);
  draw_vertical_values(tk, win, axis_values(kb.output_min(y_output), kb.output_max(y_output)));
  draw_horizontal_values(tk, win, axis_values(kb.input_min(x_input), kb.input_max(x_input)));
  draw_curve(tk, win, surface.surface);
  draw_constant_inputs(tk, win, kb, st, x_input);
  draw_constant_outputs(tk, win, kb, st, y_output);
}

}  // namespace nevra
