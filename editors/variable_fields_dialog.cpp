// The Edit Input Fields (DLG_101) and Edit Output Fields (DLG_102) dialogs:
// one implementation, parameterised by the VariableKind. The controls show
// one slot of the working copy at a time; the knowledge base is read at
// creation and written only on OK.
#include "editors/variable_fields_dialog.h"

#include <memory>

#include "editors/variable_kind.h"
#include "editors/variable_working_copy.h"
#include "editors/word_field.h"
#include "resources/dlg_101_102_variable_fields.h"
#include "toolkit/commit_change.h"
#include "toolkit/list_fill.h"
#include "toolkit/number_text.h"
#include "toolkit/unrecognized_control.h"

namespace nevra {
namespace {

using namespace variable_fields;

struct VariableFieldsState {
  VariableFieldsState(App& a, const VariableKind& kind) : app(a) { copy.kind = &kind; }

  App& app;
  Window dialog = Window::none;
  // The slots live in one toolkit memory block, from create to destroy.
  VariableWorkingCopy copy;

  Toolkit& tk() { return app.tk; }
  Window ctl(int id) { return app.tk.get_ctl_window(dialog, id); }
  bool has_copy() const { return !copy.slots.empty(); }
};

// ---- Working copy block ----

bool obtain_working_copy(VariableFieldsState& s) {
  const int n = s.copy.kind->max_variables;
  void* block = s.tk().mem_alloc(sizeof(VariableSlot) * n);
  if (block == nullptr) return false;
  auto* slots = static_cast<VariableSlot*>(block);
  std::uninitialized_value_construct_n(slots, n);
  s.copy.slots = {slots, static_cast<std::size_t>(n)};
  return true;
}

void release_working_copy(VariableFieldsState& s) {
  if (!s.has_copy()) return;
  std::destroy(s.copy.slots.begin(), s.copy.slots.end());
  s.tk().mem_free(s.copy.slots.data());
  s.copy.slots = {};
}

// ---- Copying between the controls and the current slot ----

void show_fields(VariableFieldsState& s) {
  const VariableSlot& slot = s.copy.slots[s.copy.current];
  s.tk().set_title(s.ctl(kName), slot.name);
  s.tk().set_title(s.ctl(kMin), int_text(slot.min));
  s.tk().set_title(s.ctl(kMax), int_text(slot.max));
  s.tk().set_title(s.ctl(kUnits), slot.units);
}

// Reads the four fields into the current slot. A name or units text that
// the files could not store is refused with a note, and the slot is left
// as it was.
bool read_fields(VariableFieldsState& s) {
  const WordFieldResult name = check_word_field("Name", s.tk().get_title(s.ctl(kName)));
  const WordFieldResult units = check_word_field("Units", s.tk().get_title(s.ctl(kUnits)));
  for (const WordFieldResult* r : {&name, &units}) {
    if (!r->refusal.empty()) {
      s.tk().note(r->refusal);
      return false;
    }
  }
  VariableSlot& slot = s.copy.slots[s.copy.current];
  copy_text(slot.name, name.text);
  slot.min = parse_int16(s.tk().get_title(s.ctl(kMin)));
  slot.max = parse_int16(s.tk().get_title(s.ctl(kMax)));
  copy_text(slot.units, units.text);
  return true;
}

// Selects the current slot's membership function count, or no entry for 0.
void show_mf_count(VariableFieldsState& s) {
  const int n = s.copy.mf_counts[s.copy.current];
  if (n > 0)
    s.tk().list_set_sel(s.ctl(kMfCount), n - 1, true);
  else
    s.tk().list_set_sel(s.ctl(kMfCount), -1, false);
}

void show_enabled_states(VariableFieldsState& s) {
  const bool any = s.copy.count > 0;
  for (int id : {kDelete, kName, kMin, kMax, kUnits, kMfCount})
    s.tk().enable_window(s.ctl(id), any);
  s.tk().enable_window(s.ctl(kAdd), s.copy.count < s.copy.kind->max_variables);
}

void fill_selectors(VariableFieldsState& s) {
  fill_list(s.tk(), s.ctl(kSelector), s.copy.count, [&](int i) { return s.copy.slots[i].name; });
  const int mf_count = s.copy.mf_counts[0];
  fill_list(
      s.tk(), s.ctl(kMfCount), kMaxInputMfs, [](int i) { return int_text(i + 1); },
      mf_count > 0 ? std::optional<int>(mf_count - 1) : std::nullopt);
}

// ---- Events ----

void on_create(VariableFieldsState& s, Window dialog) {
  s.dialog = dialog;
  if (!obtain_working_copy(s)) {
    s.tk().error("xvt_malloc failed");
    s.tk().close_window(s.dialog);
    return;
  }
  s.copy.current = 0;
  copy_in(s.copy, *s.app.kb);
  fill_selectors(s);
  show_fields(s);
  show_enabled_states(s);
}

void on_select_variable(VariableFieldsState& s) {
  Window selector = s.ctl(kSelector);
  if (!read_fields(s)) {
    // Keep the refused text in the fields of the slot it was typed for.
    s.tk().list_set_sel(selector, s.copy.current, true);
    return;
  }
  const int chosen = s.tk().list_get_sel_index(selector);
  if (chosen < 0 || chosen >= s.copy.count) return;
  s.copy.current = chosen;
  show_mf_count(s);
  show_fields(s);
}

void on_add_variable(VariableFieldsState& s) {
  if (s.copy.count >= s.copy.kind->max_variables || !read_fields(s)) return;
  append_variable(s.copy);
  show_fields(s);
  s.tk().list_add(s.ctl(kSelector), -1, s.copy.slots[s.copy.current].name);
  s.tk().list_set_sel(s.ctl(kSelector), s.copy.current, true);
  s.tk().list_set_sel(s.ctl(kMfCount), 0, true);
  show_enabled_states(s);
}

void on_delete_variable(VariableFieldsState& s) {
  if (s.copy.count < 1) return;
  const int deleted = s.copy.current;
  delete_current_variable(s.copy);
  show_fields(s);
  s.tk().list_delete(s.ctl(kSelector), deleted);
  if (s.copy.count > 0) s.tk().list_set_sel(s.ctl(kSelector), s.copy.current, true);
  show_mf_count(s);
  show_enabled_states(s);
}

void on_mf_count(VariableFieldsState& s) {
  if (s.copy.count < 1) return;
  const int chosen = s.tk().list_get_sel_index(s.ctl(kMfCount));
  s.copy.mf_counts[s.copy.current] = static_cast<std::int16_t>(chosen + 1);
}

void on_ok(VariableFieldsState& s) {
  if (!read_fields(s)) return;
  commit_change(s.app, s.copy.kind->change_name, [&s](KnowledgeBase& kb) {
    commit(s.copy, kb, [&s](std::string_view text) { s.tk().note(text); });
  });
  s.tk().close_window(s.dialog);
}

void on_control(VariableFieldsState& s, int id) {
  if (!s.has_copy()) return;  // closing after a failed allocation
  switch (id) {
    case kOk:
      on_ok(s);
      break;
    case kCancel:
      s.tk().close_window(s.dialog);
      break;
    case kSelector:
      on_select_variable(s);
      break;
    case kName:
    case kMin:
    case kMax:
    case kUnits:
      break;  // read when needed
    case kDelete:
      on_delete_variable(s);
      break;
    case kAdd:
      on_add_variable(s);
      break;
    case kMfCount:
      on_mf_count(s);
      break;
    default:
      report_unrecognized_control(s.tk(), s.copy.kind->resource_id);
      break;
  }
}

void handle_event(VariableFieldsState& s, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      on_create(s, win);
      break;
    case EventKind::destroy:
      release_working_copy(s);
      break;
    case EventKind::close:
      s.tk().close_window(win);
      break;
    case EventKind::control:
      on_control(s, e.ctl.id);
      break;
    default:
      break;
  }
}

void open_variable_fields_dialog(App& app, const VariableKind& kind) {
  VariableFieldsState state(app, kind);
  app.tk.create_res_dialog(kind.resource_id, [&state](Window win, const Event& e) {
    return handle_event(state, win, e);
  });
}

}  // namespace

void open_input_fields_dialog(App& app) { open_variable_fields_dialog(app, kInputKind); }
void open_output_fields_dialog(App& app) { open_variable_fields_dialog(app, kOutputKind); }

}  // namespace nevra
