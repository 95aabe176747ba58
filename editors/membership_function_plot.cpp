/*
 * Draws the plot in layers: the frame, the unselected figures and the texts first, then the
 * selected figure and its marker in exclusive-or mode. Drawing the same exclusive-or shape twice
 * restores what lay under it, so a drag can move the selected figure without repainting the rest.
 * The state remembers the figure on screen, and it must be hidden before another is shown, or the
 * earlier one can no longer be erased.
 */
#include "editors/membership_function_plot.h"

#include "kb/scaled_domain.h"
#include "toolkit/number_text.h"

namespace nevra {

const PlotFrame kMfPlot = {20, 10, 532, 138, 64, {0, 9, 540, 153}, 4};

namespace {

constexpr Pen kPlainPen{2, Pattern::solid, LineStyle::solid, kRed};
constexpr Pen kHighlightPen{2, Pattern::solid, LineStyle::solid, kBlack};
constexpr Pen kMarkOnPen{2, Pattern::solid, LineStyle::solid, kBlack};
// Off draws the same outline in white over the black one. (A hollow pen
// would draw nothing and leave every oval ever shown on screen.)
constexpr Pen kMarkOffPen{2, Pattern::solid, LineStyle::solid, kWhite};

// A trapezoid through its four points, or a singleton's vertical line.
void draw_figure(MfWindowState& s, const std::int16_t* scaled, bool highlighted) {
  const PlotFrame& f = kMfPlot;
  s.tk.set_draw_mode(s.win, highlighted ? DrawMode::xor_mode : DrawMode::copy);
  s.tk.set_cpen(s.win, highlighted ? kHighlightPen : kPlainPen);
  if (s.kind.points == 1) {
    const Point line[] = {{mf_plot_x(scaled[0]), f.bottom}, {mf_plot_x(scaled[0]), f.top}};
    draw_polyline(s.tk, s.win, line, 2);
    return;
  }
  const Point trapezoid[] = {{mf_plot_x(scaled[0]), f.bottom},
                             {mf_plot_x(scaled[1]), f.top},
                             {mf_plot_x(scaled[2]), f.top},
                             {mf_plot_x(scaled[3]), f.bottom}};
  draw_polyline(s.tk, s.win, trapezoid, 4);
}

void draw_marker(MfWindowState& s, const SelectedFigure& figure) {
  const PlotFrame& f = kMfPlot;
  const int x = mf_plot_x(figure.scaled[figure.point]);
  // The marker is 8 pixels high and stays inside the frame: y 10 to 18 at the top, 130 to 138 at
  // the bottom.
  const int top = s.kind.marker_on_top[figure.point] ? f.top : f.bottom - 8;
  s.tk.set_draw_mode(s.win, DrawMode::xor_mode);
  s.tk.set_cpen(s.win, kHighlightPen);
  s.tk.set_std_cbrush(s.win, StdBrush::hollow);
  s.tk.draw_rect(s.win, {x - 4, top, x + 4, top + 8});
}

void draw_selected(MfWindowState& s, const SelectedFigure& figure) {
  draw_figure(s, figure.scaled, true);
  draw_marker(s, figure);
}

void recompute_scaled(MfWindowState& s) {
  for (int v = 0; v < s.kind.num_variables(s.kb); ++v) {
    const WorkingSlot& slot = s.copy[v];
    for (int m = 0; m < s.kind.num_mfs(s.kb, v); ++m)
      for (int k = 0; k < s.kind.points; ++k)
        s.kind.plot_scaled(s.app.plots, v, m, k) =
            to_scaled(s.kind.plot_point(s.app.plots, v, m, k), slot.min, slot.max);
  }
}

// Minimum, quarter, middle, three-quarter value and maximum, the inner
// three computed in single precision.
void draw_axis_values(MfWindowState& s) {
  const PlotFrame& f = kMfPlot;
  const int min = s.slot().min, max = s.slot().max;
  // A range of 0 to 5 gives 1.25, 2.5 and 3.75; integer division would already cut the middle to
  // 2.
  const float mid = static_cast<float>(max - min) / 2.0f + static_cast<float>(min);
  const float q1 = (mid - static_cast<float>(min)) / 2.0f + static_cast<float>(min);
  const float q3 = (static_cast<float>(max) - mid) / 2.0f + mid;
  const int y = f.bottom + 15;
  // The first four labels start 128 pixels apart, which is 64 scaled steps, each 4 pixels left of
  // its position. The maximum is set further left of its own.
  s.tk.draw_text(s.win, f.left - 4, y, int_text(min));
  s.tk.draw_text(s.win, f.left + 124, y, fixed2_text(q1));
  s.tk.draw_text(s.win, f.left + 252, y, fixed2_text(mid));
  s.tk.draw_text(s.win, f.left + 380, y, fixed2_text(q3));
  s.tk.draw_text(s.win, f.right - 16, y, int_text(max));
}

}  // namespace

// Scaled 64 falls at x 148. Dragging inverts this by subtracting the left edge and halving, so a
// change here needs the same change there.
int mf_plot_x(int scaled) { return kMfPlot.left + 2 * scaled; }

void draw_mf_plot(MfWindowState& s) {
  // This must come first, since the figures below are drawn from the scaled table.
  recompute_scaled(s);
  draw_plot_frame(s.tk, s.win, kMfPlot);
  // If it stayed set, the next hide would draw the figure instead of erasing it.
  s.figure_shown.reset();  // the frame's erase removed it
  for (int m = 0; m < s.kind.num_mfs(s.kb, s.current); ++m) {
    // Drawn here as well, the selected figure would leave a red copy behind when dragged away.
    if (m == s.mf) continue;
    std::int16_t scaled[kInputMfPoints] = {};
    for (int k = 0; k < s.kind.points; ++k)
      scaled[k] = s.kind.plot_scaled(s.app.plots, s.current, m, k);
    draw_figure(s, scaled, false);
  }
  draw_grade_texts(s.tk, s.win, kMfPlot);
  draw_axis_values(s);
}

void show_selected_figure(MfWindowState& s) {
  SelectedFigure figure;
  for (int k = 0; k < s.kind.points; ++k)
    figure.scaled[k] = s.kind.plot_scaled(s.app.plots, s.current, s.mf, k);
  figure.point = s.point;
  draw_selected(s, figure);
  s.figure_shown = figure;
}

void hide_selected_figure(MfWindowState& s) {
  // The remembered positions are used because the tables may have changed since the figure was
  // drawn.
  if (s.figure_shown) draw_selected(s, *s.figure_shown);
  s.figure_shown.reset();
}

void draw_selection_mark(MfWindowState& s, bool on) {
  // Point 2 of membership function 1 gives x 296, y 252. The place comes from the current
  // selection, so the old mark must be switched off before the selection changes.
  const int x = 168 + 64 * s.point, y = 230 + 22 * s.mf;
  s.tk.set_draw_mode(s.win, DrawMode::copy);
  s.tk.set_cpen(s.win, on ? kMarkOnPen : kMarkOffPen);
  s.tk.set_std_cbrush(s.win, StdBrush::hollow);
  s.tk.draw_oval(s.win, {x, y, x + 8, y + 8});
}

void refresh_mf_plot(MfWindowState& s) {
  draw_mf_plot(s);
  show_selected_figure(s);
}

}  // namespace nevra
