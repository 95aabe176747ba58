/*
 * Each map window is driven by its events through one SurfaceWindow state. Painting, mouse events
 * and exports all pass through bring_up_to_date first, which asks the engine cache whether the
 * knowledge base has changed and recomputes samples, validity and titles if so. Code that reads
 * the samples or names the axes relies on that call having been made and on `valid` being true.
 * Windows enter app.surface_2d_windows on create and leave it on destroy, and that list is what
 * the invalidate function walks.
 */
#include "views/surface_2d_window.h"

#include <algorithm>
#include <memory>
#include <string>

#include "files/replace_file.h"
#include "inference/engine_cache.h"
#include "kb/range_clamp.h"
#include "kb/scaled_domain.h"
#include "resources/dlg_115_win_515_surface_2d.h"
#include "toolkit/file_kinds.h"
#include "toolkit/plot_frame.h"
#include "toolkit/unrecognized_control.h"

namespace nevra {
namespace {

using namespace surface_2d_window;

// The smallest client area the window may be resized to.
constexpr int kMinWidth = 420, kMinHeight = 360;

constexpr const char* kHint =
    "Move over the map to read it; a click sets both inputs in the evaluator.";

struct SurfaceWindow {
  SurfaceWindow(App& a, const Surface2DAxes& ax, const InferenceState& h)
      : app(a), tk(a.tk), axes(ax), held(h) {}

  App& app;
  Toolkit& tk;
  Window win = Window::none;
  Surface2DAxes axes;
  // This window's own copy, so later changes in the evaluator do not move the map;
  // bring_up_to_date may still clamp it to new ranges.
  InferenceState held;
  EngineCache engines;
  // Starts at -1, a count the cache should never report, so the first bring_up_to_date always
  // computes.
  int compilations_shown = -1;  // of `engines`, when `samples` were computed
  bool valid = false;           // the knowledge base still has the axes and the output
  Surface2D samples;

  Window ctl(int id) { return tk.get_ctl_window(win, id); }
  const KnowledgeBase& kb() const { return *app.kb; }
};

// The axes are plain indices, so they must be checked again whenever the knowledge base changes:
// with axes 0 and 2, a cut to two inputs fails because 2 < 2 is false. This proves only that the
// indices exist, not that they still mean the same inputs.
bool axes_exist(const KnowledgeBase& kb, const Surface2DAxes& axes) {
  return axes.column_input < kb.num_inputs && axes.row_input < kb.num_inputs &&
         axes.output < kb.num_outputs && axes.column_input != axes.row_input;
}

std::string held_text(const KnowledgeBase& kb, const SurfaceWindow& s) {
  std::string text;
  for (int i = 0; i < kb.num_inputs; ++i) {
    if (i == s.axes.column_input || i == s.axes.row_input) continue;
    // An empty `text` marks the first held input, which gets the "Held: " prefix; later ones get a
    // comma. It stays empty when both inputs are axes, which leads to the fallback text below.
    text += text.empty() ? "Held: " : ", ";
    text += std::string(kb.input_name(i)) + " " + std::to_string(s.held.crisp_inputs[i]) + " " +
            kb.input_units(i);
  }
  return text.empty() ? "No other inputs." : text;
}

void show_titles(SurfaceWindow& s) {
  const KnowledgeBase& kb = s.kb();
  // Must return before any name is looked up, since the axes may now be out of range.
  if (!s.valid) {
    s.tk.set_title(s.win, "Control Surface 2-D");
    s.tk.set_title(s.ctl(kHeld), "");
    s.tk.set_title(s.ctl(kStatus),
                   "The knowledge base no longer has the inputs and the output of this map.");
    return;
  }
  s.tk.set_title(s.win, std::string("Control Surface 2-D: ") + kb.output_name(s.axes.output) +
                            " over " + kb.input_name(s.axes.column_input) + " and " +
                            kb.input_name(s.axes.row_input));
  s.tk.set_title(s.ctl(kHeld), held_text(kb, s));
}

// Recomputes the samples when the knowledge base differs from the one they
// came from (or none were computed yet); true when it did.
bool bring_up_to_date(SurfaceWindow& s) {
  const KnowledgeBase& kb = s.kb();
  // Must come before compilations() is read: engine_for is what brings the cache up to date with
  // `kb`, and the count shows whether that needed a new compilation.
  const CompiledEngine& engine = s.engines.engine_for(kb);
  if (s.engines.compilations() == s.compilations_shown) return false;
  s.compilations_shown = s.engines.compilations();
  s.valid = axes_exist(kb, s.axes);
  if (s.valid) {
    // Ranges may have changed: the held values stay inside them, as the
    // evaluator keeps its crisp inputs.
    for (int i = 0; i < kb.num_inputs; ++i)
      s.held.crisp_inputs[i] = static_cast<std::int16_t>(
          clamp_into(s.held.crisp_inputs[i], kb.input_min(i), kb.input_max(i)));
    // Runs after the clamping, so the samples and the held text in show_titles use the same
    // values. Clamping is lasting: a held 80 cut to 50 by a narrower range stays 50 when the range
    // widens again.
    s.samples =
        compute_surface_2d(engine, s.held, s.axes.column_input, s.axes.row_input, s.axes.output);
  }
  show_titles(s);
  return true;
}

void redraw(SurfaceWindow& s) {
  bring_up_to_date(s);
  if (s.valid) {
    draw_surface_2d(s.tk, s.win, s.kb(), s.axes, s.samples);
  } else {
    clear_client_area(s.tk, s.win);
  }
}

void create(SurfaceWindow& s, Window win) {
  s.win = win;
  s.app.surface_2d_windows.push_back(win);
  s.tk.set_resizable(win, kMinWidth, kMinHeight);
  bring_up_to_date(s);
  s.tk.set_title(s.ctl(kStatus), kHint);
  s.tk.show_window(win, true);
}

// The layout is worked out afresh from the current client area, the same basis the drawing uses,
// so a pixel still finds its sample after a resize. Empty when the map is invalid or the point
// lies outside it.
std::optional<SamplePosition> sample_under(SurfaceWindow& s, Point p) {
  if (!s.valid) return std::nullopt;
  return sample_at(surface_2d_layout(s.tk.get_client_rect(s.win)), p);
}

void mouse_move(SurfaceWindow& s, Point p) {
  // The picture on screen still shows the old samples here, while the status line below already
  // reads the new ones, so a repaint is requested.
  if (bring_up_to_date(s)) s.tk.invalidate(s.win);
  if (!s.valid) return;
  const auto at = sample_under(s, p);
  s.tk.set_title(s.ctl(kStatus), at ? readout_text(s.kb(), s.axes, s.samples, *at) : kHint);
}

// Sets the two inputs under the mouse in the evaluator, if it is open.
void mouse_down(SurfaceWindow& s, Point p) {
  if (bring_up_to_date(s)) s.tk.invalidate(s.win);
  // sample_under also covers an invalid map, so past the next check both axes are known to exist.
  const auto at = sample_under(s, p);
  if (!at) return;
  if (s.app.evaluator_window == Window::none || !s.app.refresh_evaluator) {
    s.tk.set_title(s.ctl(kStatus),
                   "Open the Fuzzy Logic Evaluator to set its inputs from the map.");
    return;
  }
  const KnowledgeBase& kb = s.kb();
  // Turns a sample position (0..254) into a crisp value in the input's own range. Both inputs are
  // set before the single refresh, so the evaluator never shows one new value beside an old one.
  const auto set = [&](int i, int scaled) {
    s.app.inference.crisp_inputs[i] =
        to_crisp(static_cast<std::int16_t>(scaled), kb.input_min(i), kb.input_max(i));
  };
  set(s.axes.column_input, at->x);
  set(s.axes.row_input, at->y);
  s.app.refresh_evaluator();
  s.tk.set_title(s.ctl(kStatus),
                 "Set in the evaluator: " + readout_text(kb, s.axes, s.samples, *at));
}

// Asks for a file name and writes it through the atomic replace.
void export_file(SurfaceWindow& s, const char* default_name, const char* prompt,
                 const std::function<bool(std::FILE*)>& write) {
  FileChoice choice{s.tk.get_default_dir(), "", default_name};
  const FileDialogResult result = s.tk.save_file_dlg(choice, prompt);
  if (result == FileDialogResult::failed) {
    s.tk.error("Error getting file name.");
    return;
  }
  if (result != FileDialogResult::chosen) return;
  const std::string path = path_in(choice.dir, choice.name);
  const ReplaceResult written = replace_file(path, [&](std::FILE* out) {
    const bool ok = write(out);
    // fclose stands first so that the file is closed even when `write` failed, and because
    // buffered data may fail to reach the disk only at this point. The result is 0 only when both
    // succeeded, otherwise 1.
    return std::fclose(out) == 0 && ok ? 0 : 1;
  });
  if (written != ReplaceResult::written) s.tk.error("Cannot write file " + path);
}

void control(SurfaceWindow& s, const ControlData& c) {
  switch (c.id) {
    case kExportPng:
      redraw(s);  // the picture as it stands now
      export_file(s, "surface.png", "Export the picture as PNG",
                  [&s](std::FILE* out) { return s.tk.write_client_png(s.win, out); });
      break;
    case kExportCsv:
      // Unlike the PNG export this needs no drawing, only current samples, and an invalid map has
      // none to write.
      bring_up_to_date(s);
      if (!s.valid) break;
      export_file(s, "surface.csv", "Export the samples as CSV", [&s](std::FILE* out) {
        const std::string csv = surface_2d_csv(s.samples);
        return std::fwrite(csv.data(), 1, csv.size(), out) == csv.size() && !std::ferror(out);
      });
      break;
    case kClose:
      s.tk.close_window(s.win);
      break;
    // Events from the two text lines need no action; they are listed so that they do not reach the
    // unrecognized-control report.
    case kStatus:
    case kHeld:
      break;
    default:
      report_unrecognized_control(s.tk, kSurface2DWindowId);
      break;
  }
}

long handle(SurfaceWindow& s, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      create(s, win);
      break;
    case EventKind::destroy:
      // Uses the handle stored by create(). Without this step invalidate_surface_2d_windows would
      // keep passing a destroyed window to the toolkit.
      std::erase(s.app.surface_2d_windows, s.win);
      break;
    case EventKind::update:
      redraw(s);
      break;
    case EventKind::close:
      s.tk.close_window(win);
      break;
    case EventKind::control:
      control(s, e.ctl);
      break;
    case EventKind::mouse_move:
      mouse_move(s, e.mouse.where);
      break;
    case EventKind::mouse_down:
      mouse_down(s, e.mouse.where);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

void open_surface_2d_window(App& app, const Surface2DAxes& axes, const InferenceState& held) {
  // The state is shared with the event handler, which keeps it alive after this function returns;
  // a local object would be gone before the later events arrive.
  auto state = std::make_shared<SurfaceWindow>(app, axes, held);
  app.tk.create_res_window(kSurface2DWindowId, app.tk.task_window(),
                           [state](Window win, const Event& e) { return handle(*state, win, e); });
}

void invalidate_surface_2d_windows(App& app) {
  for (Window win : app.surface_2d_windows) app.tk.invalidate(win);
}

}  // namespace nevra
