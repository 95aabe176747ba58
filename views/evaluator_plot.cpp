/*
 * Draws the evaluator's plots in two layers: first the frame, figures and axis texts, then the
 * marks in exclusive-or mode. The marks are taken as a snapshot of the inference state, and
 * painting the same snapshot twice restores what was beneath. A plot has to be drawn before its
 * marks, because drawing it erases the area and also refreshes the scaled table from which
 * output_marks takes its line ends.
 */
#include "views/evaluator_plot.h"

#include "kb/scaled_domain.h"
#include "toolkit/number_text.h"

namespace nevra {

const PlotFrame kEvaluatorInputPlot = {10, 10, 266, 74, 32, {6, 9, 270, 89}, 0};
const PlotFrame kEvaluatorOutputPlot = {280, 10, 536, 74, 32, {276, 9, 540, 89}, 270};

namespace {

constexpr Pen kFigurePen{2, Pattern::solid, LineStyle::solid, kRed};
constexpr Pen kCrispLinePen{2, Pattern::solid, LineStyle::solid, kBlack};
constexpr Pen kGradeLinePen{1, Pattern::solid, LineStyle::solid, kBlack};

// Minimum, the quarter, the middle, the three-quarter value and the maximum
// under the axis, with every halving truncated toward zero.
void draw_axis_values(Toolkit& tk, Window win, const PlotFrame& f, int min, int max) {
  // For -20 to 15 the middle is 35 / 2 - 20 = -3, the quarter 17 / 2 - 20 = -12 and the
  // three-quarter value 18 / 2 - 3 = 6.
  const int mid = (max - min) / 2 + min;
  const int y = f.bottom + 15;
  tk.draw_text(win, f.left - 4, y, int_text(min));
  tk.draw_text(win, f.left + 60, y, int_text((mid - min) / 2 + min));
  tk.draw_text(win, f.left + 124, y, int_text(mid));
  tk.draw_text(win, f.left + 188, y, int_text((max - mid) / 2 + mid));
  tk.draw_text(win, f.right - 16, y, int_text(max));
}

// The ranges are read anew at each drawing, so a changed minimum or maximum moves the figures the
// next time the plot is drawn.
void recompute_input_scaled(const KnowledgeBase& kb, PlotTables& t) {
  for (int i = 0; i < kb.num_inputs; ++i)
    for (int m = 0; m < kb.num_input_mfs[i]; ++m)
      for (int p = 0; p < kInputMfPoints; ++p)
        t.plot_in_scaled[i][m][p] =
            to_scaled(t.plot_in_points[i][m][p], kb.input_min(i), kb.input_max(i));
}

void recompute_output_scaled(const KnowledgeBase& kb, PlotTables& t) {
  for (int o = 0; o < kb.num_outputs; ++o)
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      t.plot_out_scaled[o][m] =
          to_scaled(t.plot_out_points[o][m], kb.output_min(o), kb.output_max(o));
}

void draw_line(Toolkit& tk, Window win, Point from, Point to) {
  tk.move_to(win, from);
  tk.draw_line(win, to);
}

}  // namespace

// Four grades share one pixel row: 255 / 4 = 63 gives the top line, 128 gives top + 31, and 0 to 3
// all give top + 63.
int grade_y(const PlotFrame& frame, int grade) { return frame.top + 63 - grade / 4; }

PlotMarks input_marks(const App& app, int i) {
  PlotMarks m;
  m.line_x = app.inference.scaled_inputs[i];
  m.count = app.kb->num_input_mfs[i];
  for (int j = 0; j < kMaxInputMfs; ++j) {
    m.grades[j] = app.inference.fuzzy_inputs[i][j];
    // Every grade line of an input ends at the crisp line, where the grade is read off.
    m.grade_ends[j] = static_cast<std::int16_t>(m.line_x);
  }
  return m;
}

PlotMarks output_marks(const App& app, int o) {
  PlotMarks m;
  m.line_x = app.inference.scaled_outputs[o];
  m.count = app.kb->num_output_mfs[o];
  for (int j = 0; j < kMaxOutputMfs; ++j) {
    m.grades[j] = app.inference.fuzzy_outputs[o][j];
    // An output's grade line ends at its own singleton instead, so the scaled table must have been
    // computed by then.
    m.grade_ends[j] = app.plots.plot_out_scaled[o][j];
  }
  return m;
}

void draw_input_plot(App& app, Window win, int i) {
  const KnowledgeBase& kb = *app.kb;
  const PlotFrame& f = kEvaluatorInputPlot;
  recompute_input_scaled(kb, app.plots);
  draw_plot_frame(app.tk, win, f);
  app.tk.set_cpen(win, kFigurePen);
  for (int j = 0; j < kb.num_input_mfs[i]; ++j) {
    const std::int16_t* s = app.plots.plot_in_scaled[i][j];
    // The outer points are the feet and the inner ones the shoulders. Scaled points 0, 50, 80, 120
    // give (10, 74), (60, 10), (90, 10), (130, 74).
    const Point trapezoid[] = {{f.left + s[0], f.bottom},
                               {f.left + s[1], f.top},
                               {f.left + s[2], f.top},
                               {f.left + s[3], f.bottom}};
    draw_polyline(app.tk, win, trapezoid, 4);
  }
  draw_grade_texts(app.tk, win, f);
  draw_axis_values(app.tk, win, f, kb.input_min(i), kb.input_max(i));
}

void draw_output_plot(App& app, Window win, int o) {
  const KnowledgeBase& kb = *app.kb;
  const PlotFrame& f = kEvaluatorOutputPlot;
  recompute_output_scaled(kb, app.plots);
  draw_plot_frame(app.tk, win, f);
  app.tk.set_cpen(win, kFigurePen);
  for (int j = 0; j < kb.num_output_mfs[o]; ++j) {
    // A singleton is one scaled position, drawn as a full-height line; position 100 stands at x
    // 380.
    const int x = f.left + app.plots.plot_out_scaled[o][j];
    draw_line(app.tk, win, {x, f.bottom}, {x, f.top});
  }
  draw_grade_texts(app.tk, win, f);
  draw_axis_values(app.tk, win, f, kb.output_min(o), kb.output_max(o));
}

void draw_plot_marks(Toolkit& tk, Window win, const PlotFrame& f, const PlotMarks& marks) {
  tk.set_draw_mode(win, DrawMode::xor_mode);
  tk.set_cpen(win, kCrispLinePen);
  const int x = f.left + marks.line_x;
  draw_line(tk, win, {x, f.bottom}, {x, f.top});
  tk.set_cpen(win, kGradeLinePen);
  for (int j = 0; j < marks.count; ++j) {
    // A zero grade gets no line, and since the test depends on the snapshot alone, the erasing
    // pass skips the same ones.
    if (marks.grades[j] == 0) continue;
    const int y = grade_y(f, marks.grades[j]);
    draw_line(tk, win, {f.left, y}, {f.left + marks.grade_ends[j], y});
  }
}

}  // namespace nevra
