// The Edit Rules dialog (DLG_103): lists the rules of a working copy term
// by term, deletes rules and adds them through Add Rule. The knowledge base
// is read at creation and written only on OK.
//
// The list shows rules 0 .. listed-1 of the working copy. After Add Rule it
// is not rebuilt at once: the next event of the list brings it up to date
// and selects the number line of the first rule added since.
#include "editors/rule_editor.h"

#include <algorithm>

#include "editors/add_rule_dialog.h"
#include "editors/rule_working_copy.h"
#include "resources/dlg_103_104_rules.h"
#include "toolkit/commit_change.h"
#include "toolkit/list_fill.h"
#include "toolkit/unrecognized_control.h"

namespace nevra {
namespace {

using namespace edit_rules;

struct EditRulesState {
  explicit EditRulesState(App& a) : app(a) {}

  App& app;
  Window dialog = Window::none;
  RuleWorkingCopy copy;
  int listed = 0;         // rules the list shows
  int selected_line = 0;  // always the number line of a rule

  Toolkit& tk() { return app.tk; }
  Window list() { return app.tk.get_ctl_window(dialog, kRuleList); }
  Window ctl(int id) { return app.tk.get_ctl_window(dialog, id); }
};

void build_list(EditRulesState& s) {
  const std::vector<std::string> lines = rule_list_lines(s.copy, *s.app.kb, s.copy.count);
  fill_list(s.tk(), s.list(), static_cast<int>(lines.size()), [&](int i) { return lines[i]; });
  s.listed = s.copy.count;
}

void select_line(EditRulesState& s, int line) {
  s.tk().list_set_sel(s.list(), line, true);
  s.selected_line = line;
}

void show_enabled_states(EditRulesState& s) {
  s.tk().enable_window(s.ctl(kDeleteRule), s.copy.count >= 1);
  s.tk().enable_window(s.ctl(kAddRule), s.copy.count < kMaxRules);
}

// ---- Events ----

void on_create(EditRulesState& s, Window dialog) {
  s.dialog = dialog;
  copy_in(s.copy, *s.app.kb);
  s.listed = s.copy.count;
  s.selected_line = 0;
  if (s.copy.count > 0) {
    build_list(s);
    select_line(s, 0);
  }
  show_enabled_states(s);
}

// Keeps the selection on a number line: a click on any line of a rule
// selects that rule's number line.
void on_list_selection(EditRulesState& s) {
  if (s.copy.count < 1) return;
  if (s.copy.count > s.listed) {
    const int first_new_line = s.tk().list_count_all(s.list());
    build_list(s);
    select_line(s, first_new_line);
    return;
  }
  const int line = s.tk().list_get_sel_index(s.list());
  if (line < 0) {  // the selection was cleared: a rule stays selected
    select_line(s, s.selected_line);
    return;
  }
  const int rule = rule_at_line(s.copy, s.listed, line);
  if (rule < 0 || line == s.selected_line) return;
  const int number_line = number_line_of(s.copy, rule);
  if (number_line != line) s.tk().list_set_sel(s.list(), line, false);
  select_line(s, number_line);
}

void on_delete_rule(EditRulesState& s) {
  const int r = rule_at_line(s.copy, s.listed, s.tk().list_get_sel_index(s.list()));
  if (r < 0 || r >= s.copy.count) {
    s.tk().error("bad rule index");
    return;
  }
  delete_rule(s.copy, r);
  build_list(s);
  show_enabled_states(s);
  if (s.copy.count < 1) {
    s.selected_line = 0;
    return;
  }
  // The rule that moved into slot r, or the new last rule when r was last.
  select_line(s, number_line_of(s.copy, std::min(r, s.copy.count - 1)));
}

void on_add_rule(EditRulesState& s) {
  if (s.copy.count >= kMaxRules) return;
  open_add_rule_dialog(s.app, s.copy);
  show_enabled_states(s);
}

void on_ok(EditRulesState& s) {
  commit_change(s.app, "Edit Rules", [&s](KnowledgeBase& kb) { commit(s.copy, kb); });
  s.tk().close_window(s.dialog);
}

void on_control(EditRulesState& s, int id) {
  switch (id) {
    case kOk:
      on_ok(s);
      break;
    case kCancel:
      s.tk().close_window(s.dialog);
      break;
    case kDeleteRule:
      on_delete_rule(s);
      break;
    case kAddRule:
      on_add_rule(s);
      break;
    case kRuleList:
      on_list_selection(s);
      break;
    default:
      report_unrecognized_control(s.tk(), kEditRulesDialogId);
      break;
  }
}

void handle_event(EditRulesState& s, Window win, const Event& e) {
  switch (e.kind) {
    case EventKind::create:
      on_create(s, win);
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

}  // namespace

void open_rule_editor(App& app) {
  EditRulesState state(app);
  app.tk.create_res_dialog(kEditRulesDialogId, [&state](Window win, const Event& e) {
    return handle_event(state, win, e);
  });
}

}  // namespace nevra
