/*
 * Lets the user load a plant, run the controllers against it, and read or export the result. No
 * thread or timer drives a run: start_run creates the Simulation and invalidates the window, and
 * each update event then advances it one piece and invalidates again until it finishes or fails. A
 * finished run replaces the stored result, which the plots, readout, slider, summary and exports
 * read. One SimulationView carries this state between events, and its plant, running and result
 * fields decide which buttons are enabled. Slider and mouse both end in move_cursor, which keeps
 * them on one index.
 */
#include "views/simulation_window.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "files/replace_file.h"
#include "files/text_output.h"
#include "resources/win_509_simulation.h"
#include "simulation/simulation_report.h"
#include "toolkit/unrecognized_control.h"
#include "toolkit/value_scroll.h"
#include "views/simulation_plot.h"

namespace nevra {
namespace {

using namespace simulation_window;

// What one Simulation window holds between events.
struct SimulationView {
  // Empty until a plant file has been read; a later failed read leaves the former plant here.
  std::optional<PlantFile> plant;
  std::string plant_name;
  // Null without an original design, and then only the standard controllers run.
  std::shared_ptr<const OriginalDesign> original;
  std::string original_name;
  std::unique_ptr<Simulation> running;  // while a run is in progress
  // The last run that finished. It stays during the next run and after a stop.
  std::optional<SimulationResult> result;
  int cursor = 0;         // the series index the readout shows
  // Set by a press inside the plots and cleared by the release; moves without it are ignored.
  bool dragging = false;  // the mouse is held down on the plots
};

// An empty dir gives the bare name, because a leading slash would point at the root directory.
std::string file_path(const FileChoice& choice) {
  return choice.dir.empty() ? choice.name : choice.dir + "/" + choice.name;
}

void set_text(App& app, Window win, int id, const std::string& text) {
  app.tk.set_title(app.tk.get_ctl_window(win, id), text);
}

void enable(App& app, Window win, int id, bool on) {
  app.tk.enable_window(app.tk.get_ctl_window(win, id), on);
}

// Buttons that make sense now: Run without a run in progress and with a
// plant, Stop during a run, the exports with a result.
void update_buttons(App& app, Window win, const SimulationView& view) {
  const bool running = view.running != nullptr;
  // Both files stay fixed during a run, so the status line at its end names the plant that was
  // simulated.
  enable(app, win, kOpenPlant, !running);
  enable(app, win, kOriginal, !running);
  enable(app, win, kRun, !running && view.plant.has_value());
  enable(app, win, kStop, running);
  enable(app, win, kExportCsv, !running && view.result.has_value());
  enable(app, win, kExportPng, !running && view.result.has_value());
}

// Blank before the first result and also for an empty series, where readout_text would have no
// valid index.
void show_readout(App& app, Window win, const SimulationView& view) {
  const bool any = view.result && !view.result->t.empty();
  set_text(app, win, kReadout, any ? readout_text(*view.result, view.cursor) : "");
}

// Four significant digits: 0.123456 becomes 0.1235 and 123456 becomes 1.235e+05.
std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// One line per recorded state and run: the figures of its step response.
void fill_summary(App& app, Window win, const SimulationResult& result) {
  const Window list = app.tk.get_ctl_window(win, kSummary);
  // Paired with the resume after the loops; an early return in between would leave the list
  // suspended.
  app.tk.list_suspend(list);
  app.tk.list_clear(list);
  // snprintf cuts a line at this size, so a very long name shortens its row instead of overrunning
  // the buffer.
  char line[200];
  for (std::size_t s = 0; s < result.summary.size(); ++s) {
    // Names and figures are matched by index alone: state_names must follow the order of summary,
    // and run_names that of its runs.
    const StateSummary& summary = result.summary[s];
    std::snprintf(line, sizeof line, "%s: largest 8bit/model difference %s",
                  result.state_names[s].c_str(), figure(summary.max_difference).c_str());
    app.tk.list_add(list, -1, line);
    for (std::size_t r = 0; r < summary.runs.size(); ++r) {
      const StepResponse& response = summary.runs[r];
      const std::string settling =
          response.settling_time ? figure(*response.settling_time) : "not settled";
      std::snprintf(line, sizeof line,
                    "  %-8s overshoot %-10s settling time %-12s steady-state error %s",
                    result.run_names[r].c_str(), figure(response.overshoot).c_str(),
                    settling.c_str(), figure(response.steady_state_error).c_str());
      app.tk.list_add(list, -1, line);
    }
  }
  app.tk.list_resume(list);
}

// The result is stored first because every later step reads it from the view. The cursor returns
// to 0, as its old index may lie past the end of a shorter series.
void show_result(App& app, Window win, SimulationView& view, SimulationResult result) {
  view.result = std::move(result);
  view.cursor = 0;
  const Window bar = app.tk.get_ctl_window(win, kTimeScroll);
  // 500 points give the range 0..499; an empty series gives 0..0 instead of an upper end of -1.
  app.tk.set_scroll_range(bar, 0, std::max<int>(0, static_cast<int>(view.result->t.size()) - 1));
  app.tk.set_scroll_pos(bar, 0);
  fill_summary(app, win, *view.result);
  show_readout(app, win, view);
}

// Requires a loaded plant, which it dereferences. Typical text: "Plant tank.json: 200 steps of
// 0.1; original tank.fis".
std::string plant_status(const SimulationView& view) {
  std::string text = "Plant " + view.plant_name + ": " + std::to_string(view.plant->steps) +
                     " steps of " + figure(view.plant->dt);
  if (!view.original_name.empty()) text += "; original " + view.original_name;
  return text;
}

void open_plant(App& app, Window win, SimulationView& view) {
  FileChoice choice{app.tk.get_default_dir(), "json", ""};
  if (app.tk.open_file_dlg(choice, "Open a plant file") != FileDialogResult::chosen) return;
  const std::string path = file_path(choice);
  PlantResult read = read_plant_file(path);
  if (!read.plant) {
    app.tk.error("Cannot read plant file " + path + ": " + read.reason);
    return;
  }
  // Only the plant changes here; an earlier result stays on the plots until the next run finishes.
  view.plant = std::move(read.plant);
  view.plant_name = choice.name;
  set_text(app, win, kStatus, plant_status(view) + ". Press Run.");
  update_buttons(app, win, view);
}

void open_original(App& app, Window win, SimulationView& view) {
  FileChoice choice{app.tk.get_default_dir(), "", ""};
  if (app.tk.open_file_dlg(choice, "Open the original design (FIS, FCL or FLL)") !=
      FileDialogResult::chosen)
    return;
  const std::string path = file_path(choice);
  std::string reason;
  auto design = load_original_design(path, *app.kb, &reason);
  if (!design) {
    app.tk.error("Cannot use original design " + path + ": " + reason);
    return;
  }
  view.original = std::move(design);
  view.original_name = choice.name;
  // plant_status needs a plant, so without one the status is left alone. The buttons need no
  // update, since none depends on the original.
  if (view.plant) set_text(app, win, kStatus, plant_status(view) + ". Press Run.");
}

// Starts a run of the knowledge base as it is now; the redraws advance it.
void start_run(App& app, Window win, SimulationView& view) {
  if (!view.plant) return;
  std::vector<NamedController> controllers = standard_controllers(*app.kb);
  if (view.original)
    controllers.push_back({"original", original_controller(view.original, *app.kb)});
  std::string reason;
  // A null result means the run was refused. The view then has no run, just as before the call, so
  // the buttons are still right.
  view.running = Simulation::create(*app.kb, *view.plant, std::move(controllers), &reason);
  if (!view.running) {
    set_text(app, win, kStatus, "Not run: " + reason);
    app.tk.error("The plant does not suit the knowledge base: " + reason);
    return;
  }
  set_text(app, win, kStatus, "Running: 0 of " + std::to_string(view.plant->steps) + " steps");
  update_buttons(app, win, view);
  // Brings the update event that does the first piece; without it the run would wait at 0 steps
  // for some other redraw.
  app.tk.invalidate(win);
}

// Serves both the Stop button and a failed run. The partial run is dropped, and it must go before
// update_buttons, which tests for it.
void stop_run(App& app, Window win, SimulationView& view, const std::string& why) {
  view.running.reset();
  set_text(app, win, kStatus,
           why + (view.result ? "; the plots show the last complete run." : "."));
  update_buttons(app, win, view);
}

// One piece of a run in progress; the next redraw does the next one.
void advance_run(App& app, Window win, SimulationView& view) {
  Simulation& run = *view.running;
  if (!run.advance(kSimulationStepsPerRedraw)) {
    // Copied first because stop_run destroys the Simulation that `run` refers to. Stopping before
    // the message also means that a redraw while it is open finds no run to advance.
    const std::string reason = run.error();
    stop_run(app, win, view, "Stopped: " + reason);
    app.tk.error("The simulation stopped: " + reason);
    return;
  }
  if (!run.finished()) {
    set_text(app, win, kStatus,
             "Running: " + std::to_string(run.steps_done()) + " of " +
                 std::to_string(run.total_steps()) + " steps");
    // Keeps the run going. With 2000 steps per piece, a run of 5000 shows 2000, then 4000, and
    // finishes on the third redraw.
    app.tk.invalidate(win);
    return;
  }
  // The result must be taken before the reset, which destroys `run`, and the reset must precede
  // update_buttons, or the window would still count as running.
  show_result(app, win, view, run.result());
  view.running.reset();
  set_text(app, win, kStatus, plant_status(view) + ". Done.");
  update_buttons(app, win, view);
}

// Advancing comes before drawing, so the redraw that finishes a run also paints its result. Any
// update event moves a run on by one piece, whatever caused it.
void redraw(App& app, Window win, SimulationView& view) {
  if (view.running) advance_run(app, win, view);
  draw_simulation_plots(app.tk, win, view.result ? *view.result : SimulationResult{}, view.cursor);
}

void export_csv(App& app, SimulationView& view) {
  if (!view.result) return;
  FileChoice choice{app.tk.get_default_dir(), "csv", "simulation.csv"};
  if (app.tk.save_file_dlg(choice, "Export the series as CSV") != FileDialogResult::chosen) return;
  const std::string path = file_path(choice);
  const std::string text = simulation_csv(*view.result);
  if (replace_file(path, [&](std::FILE* out) { return write_text_and_close(out, text); }) !=
      ReplaceResult::written)
    app.tk.error("Cannot write file " + path);
}

void export_png(App& app, Window win, SimulationView& view) {
  if (!view.result) return;
  FileChoice choice{app.tk.get_default_dir(), "png", "simulation.png"};
  if (app.tk.save_file_dlg(choice, "Export the plots as PNG") != FileDialogResult::chosen) return;
  const std::string path = file_path(choice);
  const auto write = [&](std::FILE* out) {
    const bool written = app.tk.write_client_png(win, out);
    // fclose stands first so that the stream is closed even when writing failed; 0 is returned
    // only if both succeeded.
    return std::fclose(out) == 0 && written ? 0 : EOF;
  };
  if (replace_file(path, write) != ReplaceResult::written)
    app.tk.error("Cannot write file " + path);
}

void move_cursor(App& app, Window win, SimulationView& view, int k) {
  // An empty series would make `last` -1, and std::clamp requires its low bound not to exceed the
  // high one.
  if (!view.result || view.result->t.empty()) return;
  const int last = static_cast<int>(view.result->t.size()) - 1;
  view.cursor = std::clamp(k, 0, last);
  app.tk.set_scroll_pos(app.tk.get_ctl_window(win, kTimeScroll), view.cursor);
  show_readout(app, win, view);
  app.tk.invalidate(win);
}

void scroll_time(App& app, Window win, SimulationView& view, const ControlData& c) {
  if (!view.result) return;
  const int steps = static_cast<int>(view.result->t.size());
  move_cursor(app, win, view, scrolled_value(c, view.cursor, page_step_of(0, steps - 1)));
}

// One rectangle spans both plots, so a press in the strip between them counts too. All four edges
// are inside.
bool in_plots(Point p) {
  return p.h >= kPlotLeft && p.h <= kPlotRight && p.v >= kStatesTop && p.v <= kOutputsBottom;
}

void mouse_at(App& app, Window win, SimulationView& view, const Event& e) {
  // Also meets the precondition of series_index_at, which needs at least one step.
  if (!view.result || view.result->t.empty()) return;
  const int steps = static_cast<int>(view.result->t.size());
  if (e.kind == EventKind::mouse_down) {
    if (!in_plots(e.mouse.where)) return;
    // The trap and the dragging flag are set together here and cleared together on the release.
    app.tk.trap_mouse(win);
    view.dragging = true;
  } else if (!view.dragging) {
    return;
  } else if (e.kind == EventKind::mouse_up) {
    app.tk.release_mouse();
    view.dragging = false;
  }
  // Press, drag and release all arrive here; an x beyond the plots is clamped to the first or last
  // index.
  move_cursor(app, win, view, series_index_at(e.mouse.where.h, steps));
}

void control(App& app, Window win, SimulationView& view, const ControlData& c) {
  // clang-format off
  switch (c.id) {
    case kOpenPlant: open_plant(app, win, view); break;
    case kOriginal: open_original(app, win, view); break;
    case kRun: start_run(app, win, view); break;
    case kStop: stop_run(app, win, view, "Stopped by the user"); break;
    case kExportCsv: export_csv(app, view); break;
    case kExportPng: export_png(app, win, view); break;
    case kClose: app.tk.close_window(win); break;
    case kTimeScroll: scroll_time(app, win, view, c); break;
    case kSummary: break;  // selecting a line of the table changes nothing
    default: report_unrecognized_control(app.tk, kSimulationWindowId); break;
  }
  // clang-format on
}

void simulation_window_handler(App& app, SimulationView& view, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      app.tk.show_window(win, true);
      update_buttons(app, win, view);
      break;
    case EventKind::update:
      redraw(app, win, view);
      break;
    case EventKind::close:
      app.tk.close_window(win);
      break;
    case EventKind::control:
      control(app, win, view, e.ctl);
      break;
    case EventKind::mouse_down:
    case EventKind::mouse_move:
    case EventKind::mouse_up:
      mouse_at(app, win, view, e);
      break;
    default:
      break;
  }
}

}  // namespace

void open_simulation_window(App& app) {
  // The handler's captured pointer keeps the view alive, and copies of the handler would share it.
  // Each window opened gets its own view, while `app` is held by reference and must outlive them.
  auto view = std::make_shared<SimulationView>();
  app.tk.create_res_window(
      kSimulationWindowId, app.tk.task_window(),
      [&app, view](Window win, const Event& e) { simulation_window_handler(app, *view, win, e); });
}

}  // namespace nevra
