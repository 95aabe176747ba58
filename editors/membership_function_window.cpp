// The membership function windows: WIN_501 for inputs and WIN_502 for
// outputs, one implementation parameterised by MfWindowKind. The window
// edits a working copy of the names and points of every variable; only
// Store writes it into the knowledge base.
#include "editors/membership_function_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "editors/membership_function_plot.h"
#include "editors/word_field.h"
#include "kb/range_clamp.h"
#include "kb/scaled_domain.h"
#include "resources/win_501_502_membership_functions.h"
#include "toolkit/commit_change.h"
#include "toolkit/list_fill.h"
#include "toolkit/number_text.h"
#include "toolkit/unrecognized_control.h"
#include "toolkit/value_scroll.h"

namespace nevra {
namespace {

using namespace mf_grid;

constexpr const char* kRefusedValueNote =
    "Memberhsip functions require that P1 < P2 < P3 < P4 and all points be within the input's "
    "range.";

// ---- Working copy ----

bool obtain_working_copy(MfWindowState& s) {
  const int n = s.kind.max_variables;
  void* block = s.tk.mem_alloc(sizeof(WorkingSlot) * n);
  if (block == nullptr) return false;
  s.copy = {static_cast<WorkingSlot*>(block), static_cast<std::size_t>(n)};
  for (WorkingSlot& slot : s.copy) {
    new (&slot) WorkingSlot{};
    copy_text(slot.name, kPlaceholderName);
    copy_text(slot.units, kPlaceholderName);
    for (WorkingMf& mf : slot.mfs) copy_text(mf.name, kPlaceholderName);
  }
  return true;
}

void release_working_copy(MfWindowState& s) {
  if (s.copy.empty()) return;
  s.tk.mem_free(s.copy.data());
  s.copy = {};
}

// Range, names and points of every variable in use, also into the plot table.
void load_working_copy(MfWindowState& s) {
  const MfWindowKind& kind = s.kind;
  for (int v = 0; v < kind.num_variables(s.kb); ++v) {
    WorkingSlot& slot = s.copy[v];
    slot.min = kind.min(s.kb, v);
    slot.max = kind.max(s.kb, v);
    for (int m = 0; m < kMaxInputMfs; ++m) {
      copy_text(slot.mfs[m].name, kind.mf_name(s.kb, v, m));
      for (int k = 0; k < kind.points; ++k) {
        slot.mfs[m].points[k] = kind.mf_point(s.kb, v, m, k);
        kind.plot_point(s.app.plots, v, m, k) = slot.mfs[m].points[k];
      }
    }
  }
}

void store_working_copy(MfWindowState& s) {
  commit_change(s.app, s.kind.change_name, [&s](KnowledgeBase& kb) {
    for (int v = 0; v < s.kind.max_variables; ++v)
      for (int m = 0; m < kMaxInputMfs; ++m) {
        const WorkingMf& mf = s.copy[v].mfs[m];
        s.kind.set_mf_name(kb, v, m, mf.name);
        for (int k = 0; k < s.kind.points; ++k) s.kind.set_mf_point(kb, v, m, k, mf.points[k]);
      }
    rescale_knowledge_base(kb);
  });
}

// ---- Grid ----

void show_fields(MfWindowState& s) {
  for (int m = 0; m < kRows; ++m) {
    s.tk.set_title(s.ctl(name_field(m)), s.slot().mfs[m].name);
    for (int k = 0; k < s.kind.points; ++k)
      s.tk.set_title(s.ctl(point_field(m, k)), int_text(s.working_point(m, k)));
  }
}

// Shows the rows of the current variable's membership functions and hides
// the others.
void show_rows(MfWindowState& s) {
  const int count = s.kind.num_mfs(s.kb, s.current);
  for (int m = 0; m < kRows; ++m) {
    s.tk.show_window(s.ctl(name_field(m)), m < count);
    for (int k = 0; k < s.kind.points; ++k) s.tk.show_window(s.ctl(point_field(m, k)), m < count);
  }
}

// A number field shows the value the program read from it, not text it
// could not read ("abc", "12x", "99999"); a field that already shows it
// is left alone.
void show_as_read(MfWindowState& s, int field, int value) {
  const std::string text = int_text(value);
  if (s.tk.get_title(s.ctl(field)) != text) s.tk.set_title(s.ctl(field), text);
}

// Reads the names and points of the current variable from the grid. A
// name the files could not store is refused with a note naming its field,
// and nothing is read.
bool read_fields(MfWindowState& s) {
  std::string names[kRows];
  for (int m = 0; m < kRows; ++m) {
    const WordFieldResult r = check_word_field("Membership Function " + int_text(m + 1),
                                               s.tk.get_title(s.ctl(name_field(m))));
    if (!r.refusal.empty()) {
      s.tk.note(r.refusal);
      return false;
    }
    names[m] = r.text;
  }
  for (int m = 0; m < kRows; ++m) {
    copy_text(s.slot().mfs[m].name, names[m]);
    for (int k = 0; k < s.kind.points; ++k) {
      const std::int16_t v = parse_int16(s.tk.get_title(s.ctl(point_field(m, k))));
      show_as_read(s, point_field(m, k), v);
      s.working_point(m, k) = v;
      s.kind.plot_point(s.app.plots, s.current, m, k) = v;
    }
  }
  return true;
}

// ---- Selected point ----

// A point lies between its neighbours; the first and the last also within
// the range. The one point of a singleton may thus take the whole range.
void compute_bounds(MfWindowState& s) {
  const int k = s.point;
  s.lower = k == 0 ? s.slot().min : s.working_point(s.mf, k - 1);
  s.upper = k == s.kind.points - 1 ? s.slot().max : s.working_point(s.mf, k + 1);
}

void compute_page_step(MfWindowState& s) { s.page_step = page_step_of(s.slot().min, s.slot().max); }

void set_point_value(MfWindowState& s, int value) {
  const auto v = static_cast<std::int16_t>(value);
  s.working_point(s.mf, s.point) = v;
  s.kind.plot_point(s.app.plots, s.current, s.mf, s.point) = v;
  s.kind.plot_scaled(s.app.plots, s.current, s.mf, s.point) =
      to_scaled(v, s.slot().min, s.slot().max);
}

void set_scroll_bar(MfWindowState& s) {
  const Window bar = s.ctl(s.kind.scroll_id);
  s.tk.set_scroll_range(bar, s.lower, s.upper);
  s.tk.set_scroll_pos(bar, s.value);
}

void show_value(MfWindowState& s) { s.tk.set_title(s.ctl(s.kind.value_id), int_text(s.value)); }

// Selects membership function m, point k: the oval moves beside its field.
void select_point(MfWindowState& s, int m, int k) {
  draw_selection_mark(s, false);
  s.mf = m;
  s.point = k;
  s.field = point_field(m, k);
  draw_selection_mark(s, true);
}

// Shows the first point of the current variable's first membership
// function, clamped into its bounds (the point itself keeps its value).
void select_first_point(MfWindowState& s) {
  s.value = s.working_point(0, 0);
  compute_bounds(s);
  s.value = clamp_into(s.value, s.lower, s.upper);
  set_scroll_bar(s);
  compute_page_step(s);
}

// Scroll and drag: only the selected figure is redrawn.
void move_selected_point(MfWindowState& s) {
  s.tk.set_scroll_pos(s.ctl(s.kind.scroll_id), s.value);
  s.tk.set_title(s.ctl(s.field), int_text(s.value));
  show_value(s);
  hide_selected_figure(s);
  set_point_value(s, s.value);
  show_selected_figure(s);
}

// ---- Events ----

void create(MfWindowState& s, Window win) {
  s.win = win;
  s.app.*s.kind.open_window = win;
  s.tk.show_window(win, true);
  if (!obtain_working_copy(s)) {
    s.tk.error("xvt_malloc failed");
    s.tk.close_window(win);
    return;
  }
  // The selector shows the variable on display rather than reading blank.
  const int count = s.kind.num_variables(s.kb);
  fill_list(
      s.tk, s.ctl(s.kind.selector_id), count, [&](int v) { return s.kind.name(s.kb, v); },
      count > 0 ? std::optional<int>(0) : std::nullopt);
  load_working_copy(s);
  s.current = s.mf = s.point = 0;
  select_first_point(s);
  show_fields(s);
  show_rows(s);
  show_value(s);
  s.tk.set_title(s.ctl(s.kind.units_id), s.kind.units(s.kb, 0));
  s.field = point_field(0, 0);
}

void destroy(MfWindowState& s) {
  if (s.dragging) s.tk.release_mouse();
  release_working_copy(s);
  if (s.app.*s.kind.open_window == s.win) s.app.*s.kind.open_window = Window::none;
}

void update(MfWindowState& s) {
  clear_client_area(s.tk, s.win);
  refresh_mf_plot(s);
  draw_selection_mark(s, true);
}

// A point field gained or lost the focus: its point becomes the selected
// one, and the typed value is taken if it lies within the point's bounds.
// Either way the field then shows the value as read ("abc" reads as 0).
void point_field_focus(MfWindowState& s, const ControlData& c) {
  if (c.notify != ControlNotify::edit_focus) return;
  const int f = c.id;
  select_point(s, (f - kFirstPoint) % kRows, (f - kFirstPoint) / kRows);
  compute_bounds(s);
  int v = parse_int16(s.tk.get_title(s.ctl(f)));
  if (v < s.lower || v > s.upper) {
    if (s.kind.note_refused_value) s.tk.note(kRefusedValueNote);
    v = s.working_point(s.mf, s.point);
  }
  show_as_read(s, f, v);
  s.value = v;
  set_scroll_bar(s);
  show_value(s);
  set_point_value(s, v);
  refresh_mf_plot(s);
}

void select_variable(MfWindowState& s) {
  const Window selector = s.ctl(s.kind.selector_id);
  const int index = s.tk.list_get_sel_index(selector);
  if (index < 0 || index >= s.kind.num_variables(s.kb)) return;
  if (!read_fields(s)) {
    s.tk.list_set_sel(selector, s.current, true);  // stay on the variable to mend
    return;
  }
  draw_selection_mark(s, false);
  s.current = index;
  s.mf = s.point = 0;
  s.field = point_field(0, 0);
  draw_selection_mark(s, true);
  show_fields(s);
  show_rows(s);
  select_first_point(s);
  show_value(s);
  s.tk.set_title(s.ctl(s.kind.units_id), s.kind.units(s.kb, s.current));
  refresh_mf_plot(s);
}

void scroll(MfWindowState& s, const ControlData& c) {
  s.value = clamp_into(scrolled_value(c, s.value, s.page_step), s.lower, s.upper);
  move_selected_point(s);
}

// The nearest point within 9 pixels of h among the candidates of the band
// that v lies in; on equal distance the first in scan order. Only the
// membership functions in use (the drawn ones) can be hit.
void hit_test(MfWindowState& s, Point p, int& mf, int& point) {
  int nearest = 10;
  for (int b = 0; b < s.kind.band_count; ++b) {
    const MfHitBand& band = s.kind.bands[b];
    if (p.v <= band.above || p.v >= band.below) continue;
    for (int m = 0; m < s.kind.num_mfs(s.kb, s.current); ++m)
      for (int c = 0; c < band.count; ++c) {
        const int k = band.points[c];
        const int d = std::abs(p.h - mf_plot_x(s.kind.plot_scaled(s.app.plots, s.current, m, k)));
        if (d < nearest) {
          nearest = d;
          mf = m;
          point = k;
        }
      }
  }
}

// A press anywhere starts a drag of the selected point, whether or not the
// hit test changed the selection; the bounds stay those of the press.
void mouse_down(MfWindowState& s, const MouseData& m) {
  s.tk.trap_mouse(s.win);
  s.dragging = true;
  draw_selection_mark(s, false);
  int mf = s.mf, point = s.point;
  hit_test(s, m.where, mf, point);
  s.mf = mf;
  s.point = point;
  draw_selection_mark(s, true);
  s.field = point_field(mf, point);
  s.value = s.working_point(mf, point);
  s.tk.set_title(s.ctl(s.field), int_text(s.value));
  compute_bounds(s);
  set_scroll_bar(s);
  show_value(s);
  set_point_value(s, s.value);
  refresh_mf_plot(s);
}

void mouse_move(MfWindowState& s, const MouseData& m) {
  if (!s.dragging) return;
  const int v = crisp_under_drag((m.where.h - kMfPlot.left) / 2, s.slot().min, s.slot().max);
  s.value = clamp_into(v, s.lower, s.upper);
  move_selected_point(s);
}

void mouse_up(MfWindowState& s) {
  s.tk.release_mouse();
  s.dragging = false;
}

void store(MfWindowState& s) {
  if (!read_fields(s)) return;
  store_working_copy(s);
  s.tk.close_window(s.win);
}

// The controls of either window, by what they do.
enum class MfControl { name_field, point_field, select, scroll, store, close, unknown };

MfControl control_of(const MfWindowKind& kind, int id) {
  if (id >= kFirstName && id < kFirstName + kRows) return MfControl::name_field;
  if (id >= kFirstPoint && id < kFirstPoint + kRows * kind.points) return MfControl::point_field;
  if (id == kind.selector_id) return MfControl::select;
  if (id == kind.scroll_id) return MfControl::scroll;
  if (id == kind.store_id) return MfControl::store;
  if (id == kind.close_id) return MfControl::close;
  return MfControl::unknown;
}

void control(MfWindowState& s, const ControlData& c) {
  switch (control_of(s.kind, c.id)) {
    case MfControl::name_field:
      break;  // names are read on Store and on a change of variable
    case MfControl::point_field:
      point_field_focus(s, c);
      break;
    case MfControl::select:
      select_variable(s);
      break;
    case MfControl::scroll:
      scroll(s, c);
      break;
    case MfControl::store:
      store(s);
      break;
    case MfControl::close:
      s.tk.close_window(s.win);
      break;
    default:
      report_unrecognized_control(s.tk, s.kind.resource_id);
      break;
  }
}

void handle(MfWindowState& s, Window win, const Event& e) {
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

void open_mf_window(App& app, const MfWindowKind& kind) {
  const Window open = app.*kind.open_window;
  if (open != Window::none) {
    app.tk.raise_window(open);
    return;
  }
  auto state = std::make_shared<MfWindowState>(app, kind);
  app.tk.create_res_window(kind.resource_id, app.tk.task_window(),
                           [state](Window win, const Event& e) { return handle(*state, win, e); });
}

}  // namespace

void open_input_mf_window(App& app) { open_mf_window(app, kInputMfWindow); }
void open_output_mf_window(App& app) { open_mf_window(app, kOutputMfWindow); }

}  // namespace nevra
