/*
 * Runs the report window from one FidelityState, which the window's event callback keeps alive.
 * measure() takes a copy of the application's knowledge base, computes the report and the
 * suggestions from it and refills the controls; the table, the texts and the plot then read that
 * copy, not the live one. Each redraw first compares the two and measures again if they differ.
 * Control events change the selected output or input, mark suggestions, send the worst point to
 * the evaluator, or commit the marked suggestions and measure anew.
 */
#include "views/fidelity_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interop/fidelity_report.h"
#include "interop/original_design.h"
#include "kb/range_clamp.h"
#include "kb/scaled_domain.h"
#include "resources/win_520_fidelity_report.h"
#include "toolkit/commit_change.h"
#include "toolkit/list_fill.h"
#include "toolkit/unrecognized_control.h"
#include "views/evaluator_window.h"
#include "views/fidelity_plot.h"

namespace nevra {
namespace {

using namespace fidelity_window;

// The values index the name tables in row_name and the rows of control ids in show_table, so their
// order must match the layout of the window.
enum Row { kQuantisationRow, kConversionRow, kTotalRow };

// The state of one open window. The pointers that figures() and marked() return point into
// `report`, so they must be fetched again after measure() has replaced it.
struct FidelityState {
  explicit FidelityState(App& a) : app(a), tk(a.tk) {}

  App& app;
  Toolkit& tk;
  Window win = Window::none;
  // The knowledge base the report describes, to see when it has changed.
  KnowledgeBase measured;
  // Empty when no imported design fits the knowledge base; plot_of tests this to decide whether
  // there is a third curve.
  DesignEvaluator original;
  std::optional<FidelityReport> report;
  std::vector<SuggestionFigures> suggestions;
  // Parallel to `suggestions`: chosen[k] is the mark of suggestions[k]. measure() resizes both
  // together and clears the marks.
  std::vector<bool> chosen;
  int output = 0;
  int input = 0;

  Window ctl(int id) { return tk.get_ctl_window(win, id); }
  // Null before the first measurement, and also when the selected output has no figures, as in a
  // knowledge base without outputs.
  const OutputFidelity* figures() const {
    return report && output < static_cast<int>(report->outputs.size()) ? &report->outputs[output]
                                                                       : nullptr;
  }
  // The distance the plot marks and Show in Evaluator goes to: the total
  // when the original is known, else the quantisation.
  const DistanceFigures* marked() const {
    const OutputFidelity* f = figures();
    if (!f) return nullptr;
    return f->total ? &*f->total : &f->quantisation;
  }
};

// ---- Texts ----

std::string figure_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

std::string percent_text(double v) {
  if (!std::isfinite(v)) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f %%", v);
  return buffer;
}

std::string point_text(const KnowledgeBase& kb, const std::vector<double>& at) {
  std::string text;
  for (std::size_t i = 0; i < at.size(); ++i)
    text += (i ? ", " : "") + std::string(kb.input_name(static_cast<int>(i))) + " " +
            figure_text(at[i]);
  return text;
}

// A row's name; a distance that needs the original says so when it is unknown.
std::string row_name(int row, bool unknown) {
  static constexpr const char* kNames[kRows] = {"quantisation (8-bit vs model)",
                                                "conversion (model vs original)",
                                                "total (8-bit vs original)"};
  static constexpr const char* kUnknown[kRows] = {"quantisation (8-bit vs model)",
                                                  "conversion: no original design",
                                                  "total: no original design"};
  return unknown ? kUnknown[row] : kNames[row];
}

std::string grid_text(const FidelityReport& r) {
  const std::string points = std::to_string(r.points) + " points: ";
  if (r.plan.full_grid) return points + "every input on 255 steps";
  return points + std::to_string(r.plan.pairs.size()) +
         " pairs of inputs on 255 x 255 steps (the others at their midpoints) and a Latin "
         "hypercube of " +
         std::to_string(r.plan.hypercube_points);
}

// Points are counted from 0 in the data and from 1 on screen, so point 2 reads "P3". The maximum
// before and after is that of the selected output, which is why choose_output has to refill the
// list.
std::string suggestion_text(const FidelityState& s, int k) {
  const SuggestionFigures& f = s.suggestions[k];
  const EdgeSuggestion& c = f.change;
  std::string text = std::string(s.chosen[k] ? "[x] " : "[ ] ") + s.measured.input_name(c.input) +
                     " \"" + s.measured.input_mf_name(c.input, c.term) + "\" " +
                     edge_kind_name(c.edge) + ": P" + std::to_string(c.point + 1) + " " +
                     std::to_string(c.from) + " -> " + std::to_string(c.to);
  const OutputFidelity* before = s.figures();
  if (before && s.output < static_cast<int>(f.outputs_after.size()))
    text += ", max " + figure_text(before->quantisation.max) + " -> " +
            figure_text(f.outputs_after[s.output].quantisation.max);
  return text;
}

// ---- Measuring ----

bool same_design(const KnowledgeBase& a, const KnowledgeBase& b) {
  // The `modified` flag is made equal first, so that a change of that flag alone does not count as
  // a new design and start another measurement.
  KnowledgeBase copy = a;
  copy.modified = b.modified;
  return copy == b;
}

// Progress in the grid line, one step per percent.
FidelityProgress progress_in(FidelityState& s, const char* what) {
  // `last` lives in the closure and starts at -1, so 0 % is shown too; after that the title is set
  // only when the whole percentage changes, not on every call. The closure holds `s` by reference
  // and must not outlive it.
  return [&s, what, last = -1](long long done, long long total) mutable {
    const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
    if (percent != last) {
      s.tk.set_title(s.ctl(kGrid), std::string(what) + ": " + std::to_string(percent) + " %");
      last = percent;
    }
    return true;
  };
}

void fill_selectors(FidelityState& s) {
  const KnowledgeBase& kb = s.measured;
  // The selection survives a new measurement where it can: output 3 becomes 1 when only two
  // outputs are left. The inner max keeps the upper bound at 0 or more, since std::clamp needs an
  // ordered range; with no outputs the index is 0 and nothing is selected in the list.
  s.output = std::clamp(s.output, 0, std::max(0, kb.num_outputs - 1));
  s.input = std::clamp(s.input, 0, std::max(0, kb.num_inputs - 1));
  fill_list(
      s.tk, s.ctl(kOutputSelector), kb.num_outputs,
      [&](int o) { return std::string(kb.output_name(o)); },
      kb.num_outputs > 0 ? std::optional(s.output) : std::nullopt);
  fill_list(
      s.tk, s.ctl(kInputSelector), kb.num_inputs,
      [&](int i) { return std::string(kb.input_name(i)); },
      kb.num_inputs > 0 ? std::optional(s.input) : std::nullopt);
}

void show_table(FidelityState& s) {
  const OutputFidelity* f = s.figures();
  const std::optional<DistanceFigures> none;
  // Quantisation is not optional in the report, so its slot stays null and the loop handles that
  // row separately; the other two rows are absent when the original is unknown.
  const std::optional<DistanceFigures>* rows[kRows] = {nullptr, f ? &f->conversion : &none,
                                                       f ? &f->total : &none};
  for (int row = 0; row < kRows; ++row) {
    const DistanceFigures* d = nullptr;
    if (row == kQuantisationRow) {
      d = f ? &f->quantisation : nullptr;
    } else if (*rows[row]) {
      d = &**rows[row];
    }
    std::string cells[kColumns];
    // Three cases: with a worst point the figures are shown; with figures but no such point, only
    // a dash and the two counts; with no figures at all, the cells are emptied, which also wipes
    // what an earlier output left there.
    if (d && d->at) {
      cells[0] = figure_text(d->max);
      cells[1] = percent_text(d->max_pct);
      cells[2] = figure_text(d->mean);
      cells[3] = figure_text(d->rms);
    } else if (d) {
      cells[0] = "-";
    }
    if (d) {
      cells[4] = std::to_string(d->compared);
      cells[5] = std::to_string(d->no_output_mismatch);
    }
    // Cell ids step by 10 per row, so row 2, column 3 is kCell + 23.
    for (int col = 0; col < kColumns; ++col)
      s.tk.set_title(s.ctl(kCell + 10 * row + col), cells[col]);
    s.tk.set_title(s.ctl(kRowName + row), row_name(row, f && !d));
  }
  const DistanceFigures* m = s.marked();
  std::string worst;
  if (m && m->at)
    worst = std::string("worst point (") + (f->total ? "total" : "quantisation") +
            "): " + point_text(s.measured, *m->at);
  else if (f)
    worst = "no point where both give an output";
  s.tk.set_title(s.ctl(kWorstPoint), worst);
}

void show_suggestions(FidelityState& s) {
  const Window list = s.ctl(kSuggestions);
  // Read before the list is refilled, so that toggling a mark leaves the same line selected. A
  // selection beyond the end of a shorter list is dropped.
  const int selected = s.tk.list_get_sel_index(list);
  fill_list(
      s.tk, list, static_cast<int>(s.suggestions.size()),
      [&](int k) { return suggestion_text(s, k); },
      selected >= 0 && selected < static_cast<int>(s.suggestions.size()) ? std::optional(selected)
                                                                         : std::nullopt);
  s.tk.enable_window(s.ctl(kApplySuggestions),
                     std::find(s.chosen.begin(), s.chosen.end(), true) != s.chosen.end());
}

// Rebuilds everything the window shows. The copy is rescaled, not the application's own knowledge
// base. fill_selectors must come before show_table, because it brings the selected output into
// range for the new design.
void measure(FidelityState& s) {
  s.measured = *s.app.kb;
  rescale_knowledge_base(s.measured);
  s.original = {};
  // An imported design with other numbers of inputs or outputs cannot be compared point by point,
  // so it is ignored and the report covers quantisation alone.
  if (s.app.imported_design && s.app.imported_design->num_inputs() == s.measured.num_inputs &&
      s.app.imported_design->num_outputs() == s.measured.num_outputs) {
    // The evaluator captures this shared pointer by value, so the design stays alive for later
    // plots even if the application drops or replaces its own.
    std::shared_ptr<const OriginalDesign> design = s.app.imported_design;
    s.original = [design](std::span<const double> x) { return design->evaluate(x); };
  }
  FidelityOptions options;
  options.original = s.original;
  options.progress = progress_in(s, "Measuring");
  s.report = compute_fidelity(s.measured, options);
  options.progress = progress_in(s, "Measuring the suggestions");
  auto suggestions = compute_suggestions(s.measured, *s.report, options);
  s.suggestions = suggestions ? std::move(*suggestions) : std::vector<SuggestionFigures>{};
  s.chosen.assign(s.suggestions.size(), false);
  // This replaces the progress text, which was written to the same control.
  s.tk.set_title(s.ctl(kGrid), grid_text(*s.report));
  fill_selectors(s);
  show_table(s);
  show_suggestions(s);
  s.tk.enable_window(s.ctl(kShowInEvaluator), s.marked() && s.marked()->at);
}

void measure_if_changed(FidelityState& s) {
  if (!same_design(*s.app.kb, s.measured)) measure(s);
}

// ---- The plot ----

FidelityPlot plot_of(const FidelityState& s) {
  FidelityPlot p;
  const KnowledgeBase& kb = s.measured;
  // Stored values are design values times SCALE: with SCALE 100, a stored 2500 is plotted as 25. A
  // scale that is not positive counts as 1, which avoids dividing by zero.
  const double scale = kb.SCALE > 0 ? kb.SCALE : 1;
  if (!s.report || s.input >= kb.num_inputs || s.output >= kb.num_outputs) return p;
  p.input_min = kb.input_min(s.input) / scale;
  p.input_max = kb.input_max(s.input) / scale;
  p.output_min = kb.output_min(s.output) / scale;
  p.output_max = kb.output_max(s.output) / scale;
  p.input_name = kb.input_name(s.input);
  p.output_name = kb.output_name(s.output);
  const SamplePoints points(kb, s.report->plan);
  std::vector<std::int16_t> x(kb.num_inputs);
  // The held inputs come from the evaluator and may lie outside the ranges of this design, so they
  // are clamped. The plotted input gets a value here as well, but the loop below overwrites it at
  // each step.
  for (int i = 0; i < kb.num_inputs; ++i)
    x[i] = static_cast<std::int16_t>(
        clamp_into(s.app.inference.crisp_inputs[i], kb.input_min(i), kb.input_max(i)));
  for (int step = 0; step < kFidelitySteps; ++step) {
    x[s.input] = points.step(s.input, step);
    const EnginesAt at = evaluate_engines_at(kb, x, s.original);
    p.eight_bit.push_back(at.eight_bit[s.output]);
    p.model.push_back(at.model[s.output]);
    if (s.original) p.original.push_back(at.original[s.output]);
  }
  if (const DistanceFigures* m = s.marked(); m && m->at) {
    // `at` is in design units for the plot's axis, `at_stored` in the integers the engine takes.
    // The 8-bit output is evaluated at the worst point's own inputs, so the mark can lie off the
    // 8-bit curve, which holds the other inputs at the evaluator's values. No original is passed,
    // as only the 8-bit result is used.
    p.worst_input = (*m->at)[s.input];
    p.worst_output = evaluate_engines_at(kb, m->at_stored, {}).eight_bit[s.output];
  }
  return p;
}

void update(FidelityState& s) {
  measure_if_changed(s);
  draw_fidelity_plot(s.tk, s.win, plot_of(s));
}

// ---- Controls ----

void choose_output(FidelityState& s) {
  const int index = s.tk.list_get_sel_index(s.ctl(kOutputSelector));
  if (index < 0 || index >= s.measured.num_outputs) return;
  s.output = index;
  show_table(s);
  show_suggestions(s);
  s.tk.invalidate(s.win);
}

void choose_input(FidelityState& s) {
  const int index = s.tk.list_get_sel_index(s.ctl(kInputSelector));
  if (index < 0 || index >= s.measured.num_inputs) return;
  // The table and the suggestions do not depend on the plotted input, so a redraw is enough.
  s.input = index;
  s.tk.invalidate(s.win);
}

// Puts the worst point into the evaluator's crisp inputs and shows it
// there: the evaluator is opened, or opened again so that it shows them.
void show_in_evaluator(FidelityState& s) {
  // Must come before marked() is called: a new measurement replaces the report that the pointer
  // leads into, and the old worst point may not belong to the current design.
  measure_if_changed(s);
  const DistanceFigures* m = s.marked();
  if (!m || !m->at) return;
  for (std::size_t i = 0; i < m->at_stored.size(); ++i)
    s.app.inference.crisp_inputs[i] = m->at_stored[i];
  if (s.app.evaluator_window != Window::none) s.tk.close_window(s.app.evaluator_window);
  open_evaluator_window(s.app);
  // The plot holds its other inputs at the evaluator's values, which have just changed.
  s.tk.invalidate(s.win);
}

// A click marks or unmarks a suggestion; marking one unmarks the others of
// the same edge, which move the same point.
void toggle_suggestion(FidelityState& s) {
  const int k = s.tk.list_get_sel_index(s.ctl(kSuggestions));
  if (k < 0 || k >= static_cast<int>(s.suggestions.size())) return;
  const EdgeSuggestion& c = s.suggestions[k].change;
  // Taken before the loop, which also clears chosen[k] itself; read afterwards it would be true
  // each time and a second click could not unmark.
  const bool mark = !s.chosen[k];
  for (std::size_t other = 0; other < s.suggestions.size(); ++other) {
    const EdgeSuggestion& o = s.suggestions[other].change;
    if (o.input == c.input && o.term == c.term && o.point == c.point) s.chosen[other] = false;
  }
  s.chosen[k] = mark;
  show_suggestions(s);
}

// The chosen suggestions as one committed change of the knowledge base,
// one step for Undo.
void apply_suggestions(FidelityState& s) {
  // Suggestions name their target by input, term and point index, which may mean something else in
  // a changed design. They are therefore measured again and nothing is applied.
  if (!same_design(*s.app.kb, s.measured)) {
    measure(s);
    s.tk.note(
        "The knowledge base has changed since it was measured. The report is up to date "
        "again: choose the suggestions anew.");
    return;
  }
  std::vector<EdgeSuggestion> changes;
  for (std::size_t k = 0; k < s.suggestions.size(); ++k)
    if (s.chosen[k]) changes.push_back(s.suggestions[k].change);
  if (changes.empty()) return;
  // Rescaling inside the same change keeps the moved points and the values derived from them in
  // one Undo step.
  commit_change(s.app, "Fidelity Suggestions", [&changes](KnowledgeBase& kb) {
    for (const EdgeSuggestion& c : changes) kb.set_input_mf_point(c.input, c.term, c.point, c.to);
    rescale_knowledge_base(kb);
  });
  if (s.app.evaluator_window != Window::none) s.tk.invalidate(s.app.evaluator_window);
  for (Window w : s.app.surface_windows) s.tk.invalidate(w);
  // Measuring at once shows the effect of the change in the table and clears the marks, so the
  // same suggestions are not applied twice.
  measure(s);
  s.tk.invalidate(s.win);
}

void destroy(FidelityState& s) {
  // The handle is cleared only if it is still this window's; afterwards open_fidelity_window
  // creates a new window instead of raising a closed one.
  if (s.app.fidelity_window == s.win) s.app.fidelity_window = Window::none;
}

void control(FidelityState& s, const ControlData& c) {
  switch (c.id) {
    case kOutputSelector:
      choose_output(s);
      break;
    case kInputSelector:
      choose_input(s);
      break;
    case kShowInEvaluator:
      show_in_evaluator(s);
      break;
    case kSuggestions:
      toggle_suggestion(s);
      break;
    case kApplySuggestions:
      apply_suggestions(s);
      break;
    case kClose:
      s.tk.close_window(s.win);
      break;
    default:
      report_unrecognized_control(s.tk, kFidelityWindowId);
      break;
  }
}

// The handle is stored first because measure() finds its controls through it, and the window is
// shown before measuring so that the progress text can be seen.
void create(FidelityState& s, Window win) {
  s.win = win;
  s.app.fidelity_window = win;
  s.tk.show_window(win, true);
  measure(s);
}

void handle(FidelityState& s, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      create(s, win);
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
    default:
      break;  // mouse events do nothing
  }
}

}  // namespace

void open_fidelity_window(App& app) {
  if (app.fidelity_window != Window::none) {
    app.tk.raise_window(app.fidelity_window);
    return;
  }
  // The callback holds a shared pointer to the state, which thus lives as long as the callback
  // does.
  auto state = std::make_shared<FidelityState>(app);
  app.tk.create_res_window(kFidelityWindowId, app.tk.task_window(),
                           [state](Window win, const Event& e) { handle(*state, win, e); });
}

}  // namespace nevra
