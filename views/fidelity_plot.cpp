/*
 * Draws the comparison plot from a FidelityPlot that the caller has already filled in; only pixel
 * positions are worked out here. draw_fidelity_plot clears the client area and paints from back to
 * front: frame, difference shades, curves, worst point, legend. Heights go through y_of; the
 * curves take their horizontal position from the sample index, while the worst point takes it from
 * its input value. The helpers share the window's pen, brush and other draw tools, so each sets
 * the pen it needs before it draws lines.
 */
#include "views/fidelity_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "toolkit/plot_frame.h"

namespace nevra {
namespace {

constexpr int kSampleWidth = 2;  // pixels per sample
constexpr int kLegendY = 394;    // the legend's baseline, below the axis texts

std::string value_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

int x_of_sample(int s) { return kFidelityPlotLeft + kSampleWidth * s; }

// A value at output_min lands on row 360 and one at output_max on row 170. An empty range gives
// the fraction 0.5, row 265, instead of a division by zero, and the final clamp keeps a value
// outside the range on the plot's edge.
int y_of(const FidelityPlot& p, double v) {
  const double span = p.output_max - p.output_min;
  const double fraction = span > 0 ? (v - p.output_min) / span : 0.5;
  const double y = kFidelityPlotBottom - fraction * (kFidelityPlotBottom - kFidelityPlotTop);
  return static_cast<int>(
      std::lround(std::clamp<double>(y, kFidelityPlotTop, kFidelityPlotBottom)));
}

int x_of_input(const FidelityPlot& p, double x) {
  const double span = p.input_max - p.input_min;
  const double fraction = span > 0 ? (x - p.input_min) / span : 0;
  return kFidelityPlotLeft +
         static_cast<int>(std::lround(fraction * (kFidelityPlotRight - kFidelityPlotLeft)));
}

void set_pen(Toolkit& tk, Window win, int width, LineStyle style, Color color) {
  tk.set_cpen(win, Pen{width, Pattern::solid, style, color});
}

// Vertical strokes between two curves wherever both have a value.
void shade_between(Toolkit& tk, Window win, const FidelityPlot& p, const Curve& a, const Curve& b,
                   Color shade) {
  if (a.empty() || b.empty()) return;
  // Samples are two pixels apart, so strokes of that width join into a solid area.
  set_pen(tk, win, kSampleWidth, LineStyle::solid, shade);
  for (std::size_t s = 0; s < a.size() && s < b.size(); ++s) {
    if (!a[s] || !b[s]) continue;
    const int ya = y_of(p, *a[s]), yb = y_of(p, *b[s]);
    if (ya == yb) continue;
    const int x = x_of_sample(static_cast<int>(s));
    draw_segment(tk, win, {x, ya}, {x, yb});
  }
}

// The curve as polylines, broken where there is no output.
void draw_curve(Toolkit& tk, Window win, const FidelityPlot& p, const Curve& c, int width,
                Color color) {
  if (c.empty()) return;
  set_pen(tk, win, width, LineStyle::solid, color);
  std::vector<Point> run;
  auto flush = [&] {
    // A lone sample between two gaps is stretched by one pixel to the right, because a line needs
    // two points.
    if (run.size() == 1) run.push_back({run[0].h + 1, run[0].v});
    if (run.size() > 1) draw_polyline(tk, win, run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  for (std::size_t s = 0; s < c.size(); ++s) {
    if (c[s]) {
      run.push_back({x_of_sample(static_cast<int>(s)), y_of(p, *c[s])});
    } else {
      flush();
    }
  }
  // The last run has no gap after it that would end it.
  flush();
}

void draw_frame(Toolkit& tk, Window win, const FidelityPlot& p) {
  tk.set_std_cbrush(win, StdBrush::hollow);
  tk.set_cpen(win, kAxisPen);
  // The axes stand two pixels outside the plot area, so that a curve lying on the minimum does not
  // cover them.
  draw_segment(tk, win, {kFidelityPlotLeft - 2, kFidelityPlotTop},
               {kFidelityPlotLeft - 2, kFidelityPlotBottom + 2});
  draw_segment(tk, win, {kFidelityPlotLeft - 2, kFidelityPlotBottom + 2},
               {kFidelityPlotRight, kFidelityPlotBottom + 2});
  tk.set_cpen(win, kGridPen);
  for (int k = 0; k <= 4; ++k) {
    // Multiplying before dividing puts the lines on rows 170, 217, 265, 312 and 360, the last
    // exactly on the bottom.
    const int y = kFidelityPlotTop + k * (kFidelityPlotBottom - kFidelityPlotTop) / 4;
    draw_segment(tk, win, {kFidelityPlotLeft, y}, {kFidelityPlotRight, y});
  }
  tk.draw_text(win, 2, kFidelityPlotTop + 4, value_text(p.output_max));
  tk.draw_text(win, 2, kFidelityPlotBottom + 4, value_text(p.output_min));
  tk.draw_text(win, kFidelityPlotLeft + 6, kFidelityPlotTop + 14, p.output_name);
  tk.draw_text(win, kFidelityPlotLeft, kFidelityPlotBottom + 16, value_text(p.input_min));
  tk.draw_text(win, kFidelityPlotRight - 30, kFidelityPlotBottom + 16, value_text(p.input_max));
  tk.draw_text(win, (kFidelityPlotLeft + kFidelityPlotRight) / 2 - 20, kFidelityPlotBottom + 16,
               p.input_name);
}

void draw_worst_point(Toolkit& tk, Window win, const FidelityPlot& p) {
  if (!p.worst_input || !p.worst_output) return;
  const int x = x_of_input(p, *p.worst_input), y = y_of(p, *p.worst_output);
  set_pen(tk, win, 1, LineStyle::dotted, kOriginalColor);
  draw_segment(tk, win, {x, kFidelityPlotTop}, {x, kFidelityPlotBottom});
  set_pen(tk, win, 2, LineStyle::solid, kOriginalColor);
  tk.set_std_cbrush(win, StdBrush::hollow);
  tk.draw_oval(win, Rect{x - 5, y - 5, x + 6, y + 6});
}

void draw_legend(Toolkit& tk, Window win, const FidelityPlot& p) {
  struct Entry {
    const char* text;
    Color color;
    bool shown;
  };
  const Entry entries[] = {{"8-bit", kEightBitColor, true},
                           {"model", kModelColor, true},
                           {"original", kOriginalColor, !p.original.empty()},
                           {"8-bit vs model", kQuantisationShade, true},
                           {"model vs original", kConversionShade, !p.original.empty()}};
  int x = kFidelityPlotLeft;
  for (const Entry& e : entries) {
    if (!e.shown) continue;
    set_pen(tk, win, 4, LineStyle::solid, e.color);
    draw_segment(tk, win, {x, kLegendY - 4}, {x + 14, kLegendY - 4});
    tk.draw_text(win, x + 18, kLegendY, e.text);
    // The advance allows 7 pixels a character: "8-bit" starts at 40 and the next entry at 40 + 40
    // + 35 = 115. A hidden entry takes no room.
    x += 40 + 7 * static_cast<int>(std::string_view(e.text).size());
  }
  set_pen(tk, win, 2, LineStyle::solid, kOriginalColor);
  tk.set_std_cbrush(win, StdBrush::hollow);
  tk.draw_oval(win, Rect{x + 2, kLegendY - 9, x + 12, kLegendY + 1});
  tk.draw_text(win, x + 18, kLegendY, "worst point");
}

}  // namespace

void draw_fidelity_plot(Toolkit& tk, Window win, const FidelityPlot& p) {
  clear_client_area(tk, win);
  tk.set_draw_ctools(win, tk.get_normal_ctools());
  draw_frame(tk, win, p);
  shade_between(tk, win, p, p.model, p.original, kConversionShade);
  shade_between(tk, win, p, p.eight_bit, p.model, kQuantisationShade);
  draw_curve(tk, win, p, p.original, 2, kOriginalColor);
  draw_curve(tk, win, p, p.model, 2, kModelColor);
  // The thin 8-bit line goes last, so that the two-pixel curves beneath still show beside it where
  // they coincide.
  draw_curve(tk, win, p, p.eight_bit, 1, kEightBitColor);
  draw_worst_point(tk, win, p);
  draw_legend(tk, win, p);
}

}  // namespace nevra
