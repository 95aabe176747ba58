/*
 * Runs a modal dialog whose state lives in one AxesDialog on the caller's stack. The create event
 * copies the evaluator's inputs and fills the lists, list events then update the chosen axes, and
 * OK checks them before setting the accepted flag. Only after the dialog call returns is that flag
 * read and the map window opened with the chosen axes and held values.
 */
#include "views/surface_2d_view.h"

#include <string>

#include "kb/range_clamp.h"
#include "resources/dlg_115_win_515_surface_2d.h"
#include "toolkit/list_fill.h"
#include "toolkit/unrecognized_control.h"
#include "views/surface_2d_window.h"

namespace nevra {
namespace {

using namespace surface_2d_axes;

struct AxesDialog {
  explicit AxesDialog(App& a) : app(a) {}

  App& app;
  Window dlg = Window::none;
  // The defaults (column 0, row 1, output 0) are valid because open_control_surface_2d demands two
  // inputs and one output before the dialog starts.
  Surface2DAxes axes;
  InferenceState held;  // the evaluator's crisp inputs, in their ranges
  // Set only by accept(), so Cancel and the close event leave it false and no map window opens.
  bool accepted = false;

  Toolkit& tk() { return app.tk; }
  Window ctl(int id) { return app.tk.get_ctl_window(dlg, id); }
};

// The line "name = value units" of a held input.
std::string held_line(const KnowledgeBase& kb, const InferenceState& held, int i) {
  return std::string(kb.input_name(i)) + " = " + std::to_string(held.crisp_inputs[i]) + " " +
         kb.input_units(i);
}

void show_held_inputs(AxesDialog& d) {
  const KnowledgeBase& kb = *d.app.kb;
  std::vector<int> others;
  for (int i = 0; i < kb.num_inputs; ++i)
    if (i != d.axes.column_input && i != d.axes.row_input) others.push_back(i);
  fill_list(d.tk(), d.ctl(kHeldList), static_cast<int>(others.size()),
            [&](int k) { return held_line(kb, d.held, others[k]); });
}

void start(AxesDialog& d, Window dlg) {
  d.dlg = dlg;
  const KnowledgeBase& kb = *d.app.kb;
  // A copy, so the clamping below leaves the evaluator's own inputs untouched.
  d.held = d.app.inference;
  for (int i = 0; i < kb.num_inputs; ++i)
    d.held.crisp_inputs[i] = static_cast<std::int16_t>(
        clamp_into(d.held.crisp_inputs[i], kb.input_min(i), kb.input_max(i)));
  const auto input_name = [&kb](int i) { return kb.input_name(i); };
  fill_list(d.tk(), d.ctl(kColumnList), kb.num_inputs, input_name, 0);
  fill_list(d.tk(), d.ctl(kRowList), kb.num_inputs, input_name, 1);
  fill_list(
      d.tk(), d.ctl(kOutputList), kb.num_outputs, [&kb](int o) { return kb.output_name(o); }, 0);
  show_held_inputs(d);
  d.tk().show_window(dlg, true);
}

// The selected line of a list, or `fallback` when none is selected.
int chosen(AxesDialog& d, int list_id, int fallback) {
  const int index = d.tk().list_get_sel_index(d.ctl(list_id));
  return index < 0 ? fallback : index;
}

// Equal axes are allowed while the user is still choosing and refused only here; the dialog then
// stays open with the choices kept.
void accept(AxesDialog& d) {
  if (d.axes.column_input == d.axes.row_input) {
    d.tk().error("Choose two different inputs for the horizontal and the vertical axis.");
    return;
  }
  d.accepted = true;
  d.tk().close_window(d.dlg);
}

void control(AxesDialog& d, const ControlData& c) {
  switch (c.id) {
    case kColumnList:
      d.axes.column_input = chosen(d, kColumnList, d.axes.column_input);
      show_held_inputs(d);
      break;
    case kRowList:
      d.axes.row_input = chosen(d, kRowList, d.axes.row_input);
      show_held_inputs(d);
      break;
    case kOutputList:
      d.axes.output = chosen(d, kOutputList, d.axes.output);
      break;
    case kHeldList:
      break;  // shown for reading only
    case kOk:
      accept(d);
      break;
    case kCancel:
      d.tk().close_window(d.dlg);
      break;
    default:
      report_unrecognized_control(d.tk(), kSurface2DDialogId);
      break;
  }
}

long handle(AxesDialog& d, Window dlg, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      start(d, dlg);
      break;
    case EventKind::close:
      d.tk().close_window(dlg);
      break;
    case EventKind::control:
      control(d, e.ctl);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

void open_control_surface_2d(App& app) {
  const KnowledgeBase& kb = *app.kb;
  if (kb.num_inputs < 2 || kb.num_outputs < 1) {
    app.tk.note("The two-input control surface needs at least two inputs and one output.");
    return;
  }
  AxesDialog dialog(app);
  // The handler captures `dialog` by reference, which works because this call returns only after
  // the modal dialog has closed.
  app.tk.create_res_dialog(
      kSurface2DDialogId, [&dialog](Window dlg, const Event& e) { return handle(dialog, dlg, e); });
  // Opened once the modal dialog is gone, so the window is not its child.
  if (dialog.accepted) open_surface_2d_window(app, dialog.axes, dialog.held);
}

}  // namespace nevra
