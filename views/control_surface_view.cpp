/*
 * Lets the user pick an axis input and an output, then turns the choice into a computed surface.
 * List clicks store the choice in app.surface at once, and OK works from there: it asks for the
 * constants of the remaining variables, computes the curve, publishes it to the open surface
 * windows and opens another one. The axis fields hold the pending choice, while the plotted fields
 * describe the curve already stored, so both can differ while the dialog is open.
 */
#include "views/control_surface_view.h"

#include "inference/control_surface.h"
#include "resources/dlg_105_106_control_surface.h"
#include "toolkit/list_fill.h"
#include "toolkit/unrecognized_control.h"
#include "views/control_surface_constant_dialog.h"
#include "views/control_surface_window.h"

namespace nevra {
namespace {

using namespace surface_axes;

void start_dialog(App& app, Window dlg) {
  Toolkit& tk = app.tk;
  const KnowledgeBase& kb = *app.kb;
  tk.show_window(dlg, true);
  fill_list(tk, tk.get_ctl_window(dlg, kInputList), kb.num_inputs,
            [&kb](int i) { return kb.input_name(i); });
  fill_list(tk, tk.get_ctl_window(dlg, kOutputList), kb.num_outputs,
            [&kb](int o) { return kb.output_name(o); });
  // The state outlives the dialog, so it is reset at each opening. A cancelled flag left from an
  // earlier run would make ask_constants ask nothing and keep the new window from opening.
  app.surface.axis_input = 0;
  app.surface.axis_output = 0;
  app.surface.cancelled = false;
}

// A list without a selection stands for its first entry.
std::int16_t chosen_index(Toolkit& tk, Window dlg, int list_id) {
  const int index = tk.list_get_sel_index(tk.get_ctl_window(dlg, list_id));
  return static_cast<std::int16_t>(index < 0 ? 0 : index);
}

void choose_input(App& app, Window dlg) {
  app.surface.axis_input = chosen_index(app.tk, dlg, kInputList);
}

void choose_output(App& app, Window dlg) {
  app.surface.axis_output = chosen_index(app.tk, dlg, kOutputList);
}

// One constant dialog per variable other than the axis, in index order,
// until one is cancelled.
void ask_constants(App& app, bool inputs, int count, int axis) {
  // With three inputs and axis 1, inputs 0 and 2 are asked. Values accepted before a cancel stay
  // stored, because each constant dialog writes its own.
  for (int v = 0; v < count && !app.surface.cancelled; ++v) {
    if (v == axis) continue;
    if (ask_surface_constant(app, {inputs, v})) app.surface.cancelled = true;
  }
}

void compute_and_publish_surface(App& app) {
  ControlSurfaceState& s = app.surface;
  // The curve and the indices that label it change together, and the windows are invalidated last
  // so that their redraw finds a matching set.
  s.surface = compute_surface(*app.kb, app.inference, s.axis_input, s.axis_output);
  s.plotted_input = s.axis_input;
  s.plotted_output = s.axis_output;
  invalidate_surface_windows(app);
}

// The surface is computed even when a constant dialog was cancelled, so an
// open surface window shows it; only a new window is left out.
void run_surface(App& app, Window dlg) {
  const KnowledgeBase& kb = *app.kb;
  ControlSurfaceState& s = app.surface;
  // Without this check the default index 0 could stand for a variable that does not exist.
  if (kb.num_inputs < 1 || kb.num_outputs < 1) {
    app.tk.note("The control surface needs at least one input and one output.");
    app.tk.close_window(dlg);
    return;
  }
  ask_constants(app, true, kb.num_inputs, s.axis_input);
  if (!s.cancelled) ask_constants(app, false, kb.num_outputs, s.axis_output);
  compute_and_publish_surface(app);
  // The surface is already published here, so the first update of the new window draws the new
  // curve.
  if (!s.cancelled) open_surface_window(app);
  app.tk.close_window(dlg);
}

void axes_dialog_handler(App& app, Window dlg, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      start_dialog(app, dlg);
      break;
    // Closing or cancelling leaves the stored curve and its plotted indices as they were.
    case EventKind::close:
      app.tk.close_window(dlg);
      break;
    case EventKind::control:
      switch (e.ctl.id) {
        case kOk:
          run_surface(app, dlg);
          break;
        case kCancel:
          app.tk.close_window(dlg);
          break;
        case kInputList:
          choose_input(app, dlg);
          break;
        case kOutputList:
          choose_output(app, dlg);
          break;
        default:
          report_unrecognized_control(app.tk, kSurfaceAxesDialogId);
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void open_control_surface(App& app) {
  app.tk.create_res_dialog(kSurfaceAxesDialogId, [&app](Window dlg, const Event& e) {
    return axes_dialog_handler(app, dlg, e);
  });
}

}  // namespace nevra
