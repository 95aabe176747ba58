/*
 * Shows the shared surface in any number of windows, which all draw the same app.surface. A window
 * enters app.surface_windows on its create event and leaves on destroy, and that list is how a new
 * surface reaches the windows already open.
 */
#include "views/control_surface_window.h"

#include <algorithm>

#include "resources/win_504_control_surface.h"
#include "toolkit/unrecognized_control.h"
#include "views/control_surface_plot.h"

namespace nevra {
namespace {

void start_window(App& app, Window win) {
  app.tk.show_window(win, true);
  app.surface_windows.push_back(win);
}

// Tied to destroy and not to close, so the entry goes when the window itself does; a stale one
// would be invalidated later.
void forget_window(App& app, Window win) { std::erase(app.surface_windows, win); }

void redraw(App& app, Window win) {
  draw_control_surface(app.tk, win, *app.kb, app.inference, app.surface);
}

void surface_window_handler(App& app, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      start_window(app, win);
      break;
    case EventKind::destroy:
      forget_window(app, win);
      break;
    case EventKind::update:
      redraw(app, win);
      break;
    case EventKind::close:
      app.tk.close_window(win);
      break;
    case EventKind::control:
      switch (e.ctl.id) {
        case surface_window::kClose:
          app.tk.close_window(win);
          break;
        default:
          report_unrecognized_control(app.tk, kSurfaceWindowId);
          break;
      }
      break;
    default:
      break;  // mouse events do nothing
  }
}

}  // namespace

void open_surface_window(App& app) {
  app.tk.create_res_window(
      kSurfaceWindowId, app.tk.task_window(),
      [&app](Window win, const Event& e) { return surface_window_handler(app, win, e); });
}

void invalidate_surface_windows(App& app) {
  // This requests the drawing; the curve is painted when the update event arrives.
  for (Window win : app.surface_windows) app.tk.invalidate(win);
}

}  // namespace nevra
