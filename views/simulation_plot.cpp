/*
 * Draws a simulation result as two stacked plots over a common time axis, states with the setpoint
 * above and outputs below, and converts between mouse positions, sample indices and readout text.
 * draw_simulation_plots first fits each plot's value range to the series of all runs, then draws
 * frames, legends, series and the cursor. PlotArea carries a plot's pixel bounds and ranges to the
 * helpers, and fit_range must have filled it before y_of is used. draw_series and draw_legend rely
 * on the same colour per index, so names and lines match.
 */
#include "views/simulation_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

#include "resources/win_509_simulation.h"
#include "toolkit/plot_frame.h"

namespace nevra {
namespace {

using namespace simulation_window;

// One colour per state or output, in order, repeating after the last.
constexpr Color kSeriesColors[] = {{0, 90, 200},  {200, 60, 0},  {0, 140, 60},  {150, 0, 150},
                                   {170, 120, 0}, {0, 150, 160}, {120, 70, 30}, {90, 90, 90}};

// The pen of run r (8bit, model, original, ...) in colour c.
Pen run_pen(std::size_t r, Color c) {
  // Colour tells the series and the pen tells the run: run 0 is thick, run 1 dotted, and later
  // runs share the thin solid pen.
  if (r == 0) return Pen{2, Pattern::solid, LineStyle::solid, c};
  if (r == 1) return Pen{1, Pattern::solid, LineStyle::dotted, c};
  return Pen{1, Pattern::solid, LineStyle::solid, c};
}

struct PlotArea {
  int left, top, right, bottom;
  double low, high;  // the values at the bottom and the top
  double t_end;      // the time at the right end
};

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

void set_text_color(Toolkit& tk, Window win, Color color) {
  // Starts from the normal tools, so whatever was set on the window before, the pen included, is
  // replaced along with the colour. Callers set their pen after drawing text.
  DrawTools tools = tk.get_normal_ctools();
  tools.fore_color = color;
  tk.set_draw_ctools(win, tools);
}

// The value range of every series given, with a margin; never empty.
void fit_range(PlotArea& area, std::span<const std::vector<double>* const> series) {
  double low = INFINITY, high = -INFINITY;
  for (const auto* values : series) {
    for (const double v : *values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  // With no values low is still +infinity and high -infinity, so the test fails and 0..1 is used.
  if (!(low <= high)) low = 0, high = 1;
  // A flat series would give a zero height and a division by zero in y_of. A constant 5 is widened
  // to 4..6, and the margin of 0.1 makes it 3.9..6.1. The tolerance grows with the size of the
  // values, so rounding noise on a large constant counts as flat.
  if (high - low < 1e-9 * std::max(1.0, std::abs(high))) low -= 1, high += 1;
  const double margin = 0.05 * (high - low);
  area.low = low - margin;
  area.high = high + margin;
}

int y_of(const PlotArea& area, double v) {
  const double f = (v - area.low) / (area.high - area.low);
  return area.bottom - static_cast<int>(std::lround(f * (area.bottom - area.top)));
}

int x_of(const PlotArea& area, double t) {
  const double f = area.t_end > 0 ? t / area.t_end : 0;
  return area.left + static_cast<int>(std::lround(f * (area.right - area.left)));
}

void draw_frame(Toolkit& tk, Window win, const PlotArea& area, const char* title) {
  tk.set_cpen(win, kAxisPen);
  tk.set_std_cbrush(win, StdBrush::hollow);
  tk.draw_rect(win, {area.left, area.top, area.right + 1, area.bottom + 1});
  set_text_color(tk, win, kBlack);
  tk.draw_text(win, 4, area.top + 10, number(area.high));
  tk.draw_text(win, 4, area.bottom, number(area.low));
  tk.draw_text(win, area.left, area.bottom + 14, "0");
  const std::string end = "t = " + number(area.t_end);
  // Right-aligned by reckoning 8 pixels a character.
  tk.draw_text(win, area.right - 8 * static_cast<int>(end.size()), area.bottom + 14, end);
  tk.draw_text(win, area.left, area.top - 6, title);
}

// The series as a line; where several samples share a pixel column, the
// column's lowest and highest value, so that a long run draws in as many
// segments as the plot is wide.
void draw_series(Toolkit& tk, Window win, const PlotArea& area, const std::vector<double>& t,
                 const std::vector<double>& values) {
  std::vector<Point> points;
  // The inner loop advances k past all samples of one pixel column, at least one each time. `t`
  // must be as long as `values`.
  for (std::size_t k = 0; k < values.size();) {
    const int x = x_of(area, t[k]);
    double low = values[k], high = values[k], first = values[k], last = values[k];
    for (++k; k < values.size() && x_of(area, t[k]) == x; ++k) {
      low = std::min(low, values[k]);
      high = std::max(high, values[k]);
      last = values[k];
    }
    // Entering at the first value and leaving at the last keeps the line joined to its neighbours:
    // samples 3, 7, 1, 4 in one column become the points 3, 1, 7, 4.
    points.push_back({x, y_of(area, first)});
    if (low != high) {
      points.push_back({x, y_of(area, low)});
      points.push_back({x, y_of(area, high)});
    }
    points.push_back({x, y_of(area, last)});
  }
  if (points.size() == 1) points.push_back(points[0]);
  draw_polyline(tk, win, points.data(), static_cast<int>(points.size()));
}

// The legend: each name in its colour, then which pen is which run.
void draw_legend(Toolkit& tk, Window win, const PlotArea& area,
                 const std::vector<std::string>& names, bool with_setpoint,
                 const std::vector<std::string>& runs) {
  // Leaves 16 characters of 8 pixels for the plot's title, which stands on the same line.
  int x = area.left + 8 * 16;
  if (with_setpoint) {
    set_text_color(tk, win, kBlack);
    tk.draw_text(win, x, area.top - 6, "setpoint");
    x += 8 * 10;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    set_text_color(tk, win, simulation_series_color(k));
    tk.draw_text(win, x, area.top - 6, names[k]);
    x += 8 * (static_cast<int>(names[k].size()) + 2);
  }
  set_text_color(tk, win, kBlack);
  std::string pens;
  const char* kPenNames[] = {" solid", " dotted", " thin"};
  // Only three pens have names, so runs after the third are left out of the legend.
  for (std::size_t r = 0; r < runs.size() && r < 3; ++r)
    pens += (r ? ", " : "") + runs[r] + kPenNames[r];
  tk.draw_text(win, area.right - 8 * static_cast<int>(pens.size()), area.top - 6, pens);
}

void draw_cursor(Toolkit& tk, Window win, const PlotArea& area, double t) {
  tk.set_cpen(win, Pen{1, Pattern::solid, LineStyle::solid, kRed});
  const int x = x_of(area, t);
  draw_segment(tk, win, {x, area.top}, {x, area.bottom});
}

}  // namespace

// Colours repeat after the eighth: index 8 looks like index 0.
Color simulation_series_color(std::size_t k) { return kSeriesColors[k % std::size(kSeriesColors)]; }

void draw_simulation_plots(Toolkit& tk, Window win, const SimulationResult& result, int cursor) {
  clear_client_area(tk, win);
  const double t_end = result.t.empty() ? 0 : result.t.back();
  // The value range 0..1 is a placeholder that fit_range overwrites below.
  PlotArea states{kPlotLeft, kStatesTop, kPlotRight, kStatesBottom, 0, 1, t_end};
  PlotArea outputs{kPlotLeft, kOutputsTop, kPlotRight, kOutputsBottom, 0, 1, t_end};
  // The setpoint is drawn among the states, so it has to count in their range. The pointers refer
  // into `result` and are used only during this call.
  std::vector<const std::vector<double>*> state_series = {&result.setpoint}, output_series;
  for (const RunSeries& run : result.runs) {
    for (const auto& values : run.states) state_series.push_back(&values);
    for (const auto& values : run.outputs) output_series.push_back(&values);
  }
  fit_range(states, state_series);
  fit_range(outputs, output_series);
  draw_frame(tk, win, states, "states");
  draw_frame(tk, win, outputs, "outputs");
  if (result.t.empty()) return;

  draw_legend(tk, win, states, result.state_names, true, result.run_names);
  draw_legend(tk, win, outputs, result.output_names, false, result.run_names);
  tk.set_cpen(win, Pen{1, Pattern::solid, LineStyle::solid, kBlack});
  draw_series(tk, win, states, result.t, result.setpoint);
  // Counts down with an unsigned index: the test comes before the decrement, so the body sees the
  // last run first and run 0 last.
  for (std::size_t r = result.runs.size(); r-- > 0;) {  // the 8-bit run on top
    const RunSeries& run = result.runs[r];
    for (std::size_t s = 0; s < run.states.size(); ++s) {
      tk.set_cpen(win, run_pen(r, simulation_series_color(s)));
      draw_series(tk, win, states, result.t, run.states[s]);
    }
    for (std::size_t o = 0; o < run.outputs.size(); ++o) {
      tk.set_cpen(win, run_pen(r, simulation_series_color(o)));
      draw_series(tk, win, outputs, result.t, run.outputs[o]);
    }
  }
  // A cursor outside the samples, such as -1, draws nothing.
  if (cursor >= 0 && cursor < static_cast<int>(result.t.size())) {
    draw_cursor(tk, win, states, result.t[cursor]);
    draw_cursor(tk, win, outputs, result.t[cursor]);
  }
  tk.set_draw_ctools(win, tk.get_normal_ctools());
}

int series_index_at(int x, int steps) {
  // Index k is drawn at t = (k + 1) dt, that is at (k + 1) / steps of the width.
  const double f = static_cast<double>(x - kPlotLeft) / (kPlotRight - kPlotLeft);
  // The inverse of that placement: with 100 steps, the middle of the plot gives 50 - 1 = 49, the
  // sample at t = 50 dt. Positions outside the plot go to the first or last sample; `steps` must
  // be at least 1 for the clamp to have a valid range.
  const long k = std::lround(f * steps) - 1;
  return static_cast<int>(std::clamp<long>(k, 0, steps - 1));
}

// `k` must be a valid sample index, as from series_index_at, and each run needs a series for every
// state and output name; neither is checked here.
std::string readout_text(const SimulationResult& result, int k) {
  std::string text = "t = " + number(result.t[k]) + "  setpoint " + number(result.setpoint[k]);
  for (std::size_t r = 0; r < result.runs.size(); ++r) {
    text += " | " + result.run_names[r];
    for (std::size_t s = 0; s < result.state_names.size(); ++s)
      text += " " + result.state_names[s] + " " + number(result.runs[r].states[s][k]);
    for (std::size_t o = 0; o < result.output_names.size(); ++o)
      text += " " + result.output_names[o] + " " + number(result.runs[r].outputs[o][k]);
  }
  return text;
}

}  // namespace nevra
