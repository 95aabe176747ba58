// The Fuzzy Logic Evaluator (WIN_503). It works directly on the knowledge
// base and the shared inference state: every change of the selected
// input's crisp value runs the whole evaluation and moves the marks of both
// plots, which are drawn in exclusive-or mode. The full plots are drawn
// only on update events and when the selected input or output changes.
#include "views/evaluator_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "inference/engine_cache.h"
#include "inference/grade_text.h"
#include "kb/range_clamp.h"
#include "kb/scaled_domain.h"
#include "resources/win_503_evaluator.h"
#include "toolkit/list_fill.h"
#include "toolkit/number_text.h"
#include "toolkit/unrecognized_control.h"
#include "toolkit/value_scroll.h"
#include "views/evaluator_plot.h"
#include "views/evaluator_rule_list.h"

namespace nevra {
namespace {

using namespace win_503;

struct EvaluatorState {
  explicit EvaluatorState(App& a) : app(a), tk(a.tk), kb(*a.kb) {}

  App& app;
  Toolkit& tk;
  KnowledgeBase& kb;
  Window win = Window::none;
  int selected_input = 0;
  int selected_output = 0;
  int selected_rule = 1;  // 1-based
  int input_min = 0, input_max = 0;
  int page_step = 1;
  bool dragging = false;
  // The marks now on screen, so that exactly these are drawn again to erase
  // them; nothing after a plot has been redrawn.
  std::optional<PlotMarks> input_marks_shown;
  std::optional<PlotMarks> output_marks_shown;

  Window ctl(int id) { return tk.get_ctl_window(win, id); }
  std::int16_t& crisp_input() { return app.inference.crisp_inputs[selected_input]; }

  // The compiled form of the knowledge base, compiled again only after it
  // changed; its results are those of the plain evaluation.
  EngineCache engines;
};

void evaluate(EvaluatorState& s) { s.engines.engine_for(s.kb).evaluate_crisp(s.app.inference); }

// ---- Texts ----

// The crisp output, or "N/A" when it lies outside the output's range, which
// is how NO_OUTPUT shows.
std::string crisp_output_text(const EvaluatorState& s) {
  const int value = s.app.inference.crisp_outputs[s.selected_output];
  const KnowledgeBase& kb = s.kb;
  if (value < kb.output_min(s.selected_output) || value > kb.output_max(s.selected_output))
    return "N/A";
  return int_text(value);
}

void show_input_grades(EvaluatorState& s) {
  for (int k = 0; k < kRows; ++k)
    s.tk.set_title(s.ctl(kInGrade + k),
                   grade_text(s.app.inference.fuzzy_inputs[s.selected_input][k]));
}

void show_output_strengths(EvaluatorState& s) {
  for (int k = 0; k < kRows; ++k)
    s.tk.set_title(s.ctl(kOutGrade + k),
                   grade_text(s.app.inference.fuzzy_outputs[s.selected_output][k]));
}

void show_rule_strength(EvaluatorState& s) {
  s.tk.set_title(s.ctl(kRuleStrength),
                 grade_text(s.app.inference.rule_strengths[s.selected_rule - 1]));
}

// Shows rows 0 .. count - 1 of one side (name control `first_name`, grade
// control `first_grade`) and hides the others.
void show_rows(EvaluatorState& s, int first_name, int first_grade, int count) {
  for (int k = 0; k < kRows; ++k) {
    s.tk.show_window(s.ctl(first_name + k), k < count);
    s.tk.show_window(s.ctl(first_grade + k), k < count);
  }
}

void show_input_side(EvaluatorState& s) {
  const int i = s.selected_input;
  for (int k = 0; k < kRows; ++k) s.tk.set_title(s.ctl(kInMfName + k), s.kb.input_mf_name(i, k));
  s.tk.set_title(s.ctl(kInputUnits), s.kb.input_units(i));
  show_input_grades(s);
  show_rows(s, kInMfName, kInGrade, s.kb.num_input_mfs[i]);
}

void show_output_side(EvaluatorState& s) {
  const int o = s.selected_output;
  for (int k = 0; k < kRows; ++k) s.tk.set_title(s.ctl(kOutMfName + k), s.kb.output_mf_name(o, k));
  s.tk.set_title(s.ctl(kOutputUnits), s.kb.output_units(o));
  show_output_strengths(s);
  show_rows(s, kOutMfName, kOutGrade, s.kb.num_output_mfs[o]);
  s.tk.set_title(s.ctl(kCrispOut), crisp_output_text(s));
}

// Rereads the selected input's range and sets the scroll bar and the crisp
// value text from it.
void take_input_range(EvaluatorState& s) {
  s.input_min = s.kb.input_min(s.selected_input);
  s.input_max = s.kb.input_max(s.selected_input);
  s.page_step = page_step_of(s.input_min, s.input_max);
  const Window bar = s.ctl(kCrispScroll);
  s.tk.set_scroll_range(bar, s.input_min, s.input_max);
  s.tk.set_scroll_pos(bar, s.crisp_input());
  s.tk.set_title(s.ctl(kCrispIn), int_text(s.crisp_input()));
}

// ---- Plots and marks ----

void erase_marks(EvaluatorState& s) {
  if (s.input_marks_shown) draw_plot_marks(s.tk, s.win, kEvaluatorInputPlot, *s.input_marks_shown);
  if (s.output_marks_shown)
    draw_plot_marks(s.tk, s.win, kEvaluatorOutputPlot, *s.output_marks_shown);
  s.input_marks_shown.reset();
  s.output_marks_shown.reset();
}

void draw_input_marks(EvaluatorState& s) {
  s.input_marks_shown = input_marks(s.app, s.selected_input);
  draw_plot_marks(s.tk, s.win, kEvaluatorInputPlot, *s.input_marks_shown);
}

void draw_output_marks(EvaluatorState& s) {
  s.output_marks_shown = output_marks(s.app, s.selected_output);
  draw_plot_marks(s.tk, s.win, kEvaluatorOutputPlot, *s.output_marks_shown);
}

void redraw_input_plot(EvaluatorState& s) {
  s.input_marks_shown.reset();  // the plot's erase removes them
  draw_input_plot(s.app, s.win, s.selected_input);
  draw_input_marks(s);
}

void redraw_output_plot(EvaluatorState& s) {
  s.output_marks_shown.reset();
  draw_output_plot(s.app, s.win, s.selected_output);
  draw_output_marks(s);
}

// ---- Events ----

// Every slot, whatever the counts: the membership function windows may
// have changed the tables since the last opening.
void load_plot_points(const KnowledgeBase& kb, PlotTables& plots) {
  for (int i = 0; i < kMaxInputs; ++i)
    for (int m = 0; m < kMaxInputMfs; ++m)
      for (int p = 0; p < kInputMfPoints; ++p)
        plots.plot_in_points[i][m][p] = kb.input_mf_point(i, m, p);
  for (int o = 0; o < kMaxOutputs; ++o)
    for (int m = 0; m < kMaxOutputMfs; ++m)
      plots.plot_out_points[o][m] = kb.output_mf_point(o, m, 0);
}

// Each list shows the variable on display, so that no selector reads blank.
void fill_variable_lists(EvaluatorState& s) {
  const auto first = [](int count) { return count > 0 ? std::optional<int>(0) : std::nullopt; };
  fill_list(
      s.tk, s.ctl(kInputSelector), s.kb.num_inputs, [&](int i) { return s.kb.input_name(i); },
      first(s.kb.num_inputs));
  fill_list(
      s.tk, s.ctl(kOutputSelector), s.kb.num_outputs, [&](int o) { return s.kb.output_name(o); },
      first(s.kb.num_outputs));
}

// The crisp inputs outlive the window; ranges may have changed since.
void clamp_crisp_inputs(const KnowledgeBase& kb, InferenceState& st) {
  for (int i = 0; i < kMaxInputs; ++i)
    st.crisp_inputs[i] =
        static_cast<std::int16_t>(clamp_into(st.crisp_inputs[i], kb.input_min(i), kb.input_max(i)));
}

void create(EvaluatorState& s, Window win) {
  s.win = win;
  s.app.evaluator_window = win;
  s.tk.show_window(win, true);
  load_plot_points(s.kb, s.app.plots);
  fill_variable_lists(s);
  clamp_crisp_inputs(s.kb, s.app.inference);
  evaluate(s);
  show_input_side(s);
  show_output_side(s);
  s.tk.set_title(s.ctl(kCrispIn), int_text(s.crisp_input()));
  fill_rule_list(s.tk, s.ctl(kRuleList), s.kb);
  show_rule_strength(s);
  take_input_range(s);
}

void update(EvaluatorState& s) {
  clear_client_area(s.tk, s.win);
  s.input_marks_shown.reset();
  s.output_marks_shown.reset();
  draw_input_plot(s.app, s.win, s.selected_input);
  draw_input_marks(s);
  draw_output_plot(s.app, s.win, s.selected_output);
  draw_output_marks(s);
}

// After every change of the selected input's crisp value.
void refresh_after_crisp_change(EvaluatorState& s, int value) {
  s.crisp_input() = static_cast<std::int16_t>(clamp_into(value, s.input_min, s.input_max));
  s.tk.set_scroll_pos(s.ctl(kCrispScroll), s.crisp_input());
  s.tk.set_title(s.ctl(kCrispIn), int_text(s.crisp_input()));
  erase_marks(s);
  evaluate(s);
  draw_input_marks(s);
  draw_output_marks(s);
  s.tk.set_title(s.ctl(kCrispOut), crisp_output_text(s));
  show_input_grades(s);
  show_output_strengths(s);
  show_rule_strength(s);
}

void choose_input(EvaluatorState& s) {
  const int index = s.tk.list_get_sel_index(s.ctl(kInputSelector));
  if (index < 0 || index >= s.kb.num_inputs) return;
  s.selected_input = index;
  show_input_side(s);
  take_input_range(s);
  redraw_input_plot(s);
}

void choose_output(EvaluatorState& s) {
  const int index = s.tk.list_get_sel_index(s.ctl(kOutputSelector));
  if (index < 0 || index >= s.kb.num_outputs) return;
  s.selected_output = index;
  show_output_side(s);
  redraw_output_plot(s);
}

void choose_rule(EvaluatorState& s) {
  const std::optional<int> rule = chosen_rule(s.tk, s.ctl(kRuleList), s.kb);
  if (!rule) return;
  s.selected_rule = *rule;
  show_rule_strength(s);
}

void scroll(EvaluatorState& s, const ControlData& c) {
  refresh_after_crisp_change(s, scrolled_value(c, s.crisp_input(), s.page_step));
}

// The band of the input plot in which a press may grab the crisp line.
bool grabs_crisp_line(const EvaluatorState& s, Point p) {
  const int line_x = kEvaluatorInputPlot.left + s.app.inference.scaled_inputs[s.selected_input];
  return p.v > 0 && p.v < 84 && std::abs(p.h - line_x) < 10;
}

void mouse_down(EvaluatorState& s, const MouseData& m) {
  s.tk.trap_mouse(s.win);
  if (grabs_crisp_line(s, m.where)) s.dragging = true;
}

void mouse_move(EvaluatorState& s, const MouseData& m) {
  if (!s.dragging) return;
  refresh_after_crisp_change(s, crisp_under_drag(m.where.h - kEvaluatorInputPlot.left,
                                                 static_cast<std::int16_t>(s.input_min),
                                                 static_cast<std::int16_t>(s.input_max)));
}

void mouse_up(EvaluatorState& s) {
  s.tk.release_mouse();
  s.dragging = false;
}

void destroy(EvaluatorState& s) {
  if (s.dragging) s.tk.release_mouse();
  if (s.app.evaluator_window == s.win) {
    s.app.evaluator_window = Window::none;
    s.app.refresh_evaluator = nullptr;
  }
}

// Another window (the two-input surface) set crisp inputs: evaluate and
// show them.
void refresh_from_other_window(EvaluatorState& s) {
  clamp_crisp_inputs(s.kb, s.app.inference);
  refresh_after_crisp_change(s, s.crisp_input());
}

void control(EvaluatorState& s, const ControlData& c) {
  switch (c.id) {
    case kInputSelector:
      choose_input(s);
      break;
    case kOutputSelector:
      choose_output(s);
      break;
    case kCrispScroll:
      scroll(s, c);
      break;
    case kRuleList:
      choose_rule(s);
      break;
    case kClose:
      s.tk.close_window(s.win);
      break;
    default:
      report_unrecognized_control(s.tk, kEvaluatorWindowId);
      break;
  }
}

void handle(EvaluatorState& s, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      create(s, win);
      s.app.refresh_evaluator = [&s] { refresh_from_other_window(s); };
      break;
    case EventKind::destroy:
      destroy(s);
      break;
    case EventKind::update:
      update(s);
      break;
    case EventKind::close:
      s.tk.close_window(win);
      break;
    case EventKind::control:
      control(s, e.ctl);
      break;
    case EventKind::mouse_down:
      mouse_down(s, e.mouse);
      break;
    case EventKind::mouse_move:
      mouse_move(s, e.mouse);
      break;
    case EventKind::mouse_up:
      mouse_up(s);
      break;
    default:
      break;
  }
}

}  // namespace

void open_evaluator_window(App& app) {
  if (app.evaluator_window != Window::none) {
    app.tk.raise_window(app.evaluator_window);
    return;
  }
  auto state = std::make_shared<EvaluatorState>(app);
  app.tk.create_res_window(kEvaluatorWindowId, app.tk.task_window(),
                           [state](Window win, const Event& e) { return handle(*state, win, e); });
}

}  // namespace nevra
