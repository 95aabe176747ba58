// The two plots of the Fuzzy Logic Evaluator: the selected input's
// trapezoids and the selected output's singletons, each with its marks (the
// crisp line and the grade lines), which are drawn in exclusive-or mode so
// that drawing the same marks again removes them.
#pragma once

#include <cstdint>

#include "toolkit/app.h"
#include "toolkit/plot_frame.h"

namespace nevra {

// Input plot: scaled s at x = 10 + s; output plot: at x = 280 + s.
extern const PlotFrame kEvaluatorInputPlot;
extern const PlotFrame kEvaluatorOutputPlot;

// The y of a grade 0..255: 255 on the top line, 0 on the bottom line.
int grade_y(const PlotFrame& frame, int grade);

// What the marks of one plot show; kept so that exactly these marks can be
// drawn again to erase them, whatever the tables hold by then.
struct PlotMarks {
  int line_x = 0;                   // scaled position of the crisp line
  int count = 0;                    // membership functions of the variable
  std::int16_t grades[8] = {};      // grade of each
  std::int16_t grade_ends[8] = {};  // scaled x where each grade line ends
  friend bool operator==(const PlotMarks&, const PlotMarks&) = default;
};

// The marks of input i and of output o, from the inference state.
PlotMarks input_marks(const App& app, int i);
PlotMarks output_marks(const App& app, int o);

// Recomputes the scaled table of every variable in use, then erases and
// draws the plot of input i (output o) with its axis values.
void draw_input_plot(App& app, Window win, int i);
void draw_output_plot(App& app, Window win, int o);

// Draws `marks` in exclusive-or mode on the plot `frame`.
void draw_plot_marks(Toolkit& tk, Window win, const PlotFrame& frame, const PlotMarks& marks);

}  // namespace nevra
