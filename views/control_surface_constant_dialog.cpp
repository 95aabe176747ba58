#include "views/control_surface_constant_dialog.h"

#include <string>

#include "resources/dlg_105_106_control_surface.h"
#include "toolkit/number_text.h"
#include "toolkit/unrecognized_control.h"

namespace nevra {
namespace {

using namespace surface_constant;

// The variable the dialog asks for: inputs and outputs differ only in
// these fields.
struct AskedConstant {
  const char* kind;  // "Input" or "Output"
  const char* name;
  const char* units;
  int min, max;
  std::int16_t& value;  // the crisp_inputs or crisp_outputs element
  bool is_output;
  const char* range_error;
};

// The dialog's own state, for as long as it is open.
struct ConstantDialogState {
  App& app;
  SurfaceConstantRequest request;
  bool cancelled = false;
};

AskedConstant asked_constant(const ConstantDialogState& s) {
  App& app = s.app;
  const KnowledgeBase& kb = *app.kb;
  const int v = s.request.variable;
  if (s.request.input)
    return {"Input",         kb.input_name(v),          kb.input_units(v),
            kb.input_min(v), kb.input_max(v),           app.inference.crisp_inputs[v],
            false,           "Input value out of range"};
  return {"Output",
          kb.output_name(v),
          kb.output_units(v),
          kb.output_min(v),
          kb.output_max(v),
          app.inference.crisp_outputs[v],
          true,
          "Output value out of range"};
}

bool in_range(const AskedConstant& c, int value) { return value >= c.min && value <= c.max; }

void set_text(Toolkit& tk, Window dlg, int id, std::string_view text) {
  tk.set_title(tk.get_ctl_window(dlg, id), text);
}

// An output without a value (its crisp value outside the range, as after a
// sweep where nothing fired) is shown as "N/A".
std::string value_text(const AskedConstant& c) {
  if (c.is_output && !in_range(c, c.value)) return "N/A";
  return int_text(c.value);
}

void start_dialog(ConstantDialogState& s, Window dlg) {
  Toolkit& tk = s.app.tk;
  const AskedConstant c = asked_constant(s);
  tk.show_window(dlg, true);
  set_text(tk, dlg, kKind, c.kind);
  set_text(tk, dlg, kName, c.name);
  set_text(tk, dlg, kRange,
           int_text(c.min) + " to " + int_text(c.max) + " (" + std::string(c.units) + ")");
  set_text(tk, dlg, kValue, value_text(c));
  tk.select_item_text(tk.get_ctl_window(dlg, kValue));
}

// Reads the value the way atol does, narrowed to 16 bits; an out-of-range
// value is reported and the old one kept. The dialog closes either way so
// the next variable is asked.
void accept_value(ConstantDialogState& s, Window dlg) {
  Toolkit& tk = s.app.tk;
  AskedConstant c = asked_constant(s);
  const std::int16_t value = parse_int16(tk.get_title(tk.get_ctl_window(dlg, kValue)));
  if (in_range(c, value))
    c.value = value;
  else
    tk.error(c.range_error);
  tk.close_window(dlg);
}

void cancel_request(ConstantDialogState& s, Window dlg) {
  s.cancelled = true;
  s.app.tk.close_window(dlg);
}

void constant_dialog_handler(ConstantDialogState& s, Window dlg, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      start_dialog(s, dlg);
      break;
    case EventKind::close:
      s.app.tk.close_window(dlg);
      break;  // not a cancel
    case EventKind::control:
      switch (e.ctl.id) {
        case kOk:
          accept_value(s, dlg);
          break;
        case kCancel:
          cancel_request(s, dlg);
          break;
        case kValue:
          break;  // typing needs no answer
        default:
          report_unrecognized_control(s.app.tk, kSurfaceConstantDialogId);
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

bool ask_surface_constant(App& app, SurfaceConstantRequest request) {
  ConstantDialogState s{app, request};
  app.tk.create_res_dialog(kSurfaceConstantDialogId, [&s](Window dlg, const Event& e) {
    return constant_dialog_handler(s, dlg, e);
  });
  return s.cancelled;
}

}  // namespace nevra
