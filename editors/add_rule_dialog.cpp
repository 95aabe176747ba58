// Add Rule runs in two phases: first the antecedents (the variable selector
// lists inputs; AND adds one, THEN adds the last), then the consequents
// (outputs; AND adds one, OK adds the last and commits). A term is made
// only from a selected variable and membership function, and a side never
// gets more than kMaxRuleTerms terms: the buttons that would break either
// rule are disabled.
#include "editors/add_rule_dialog.h"

#include "resources/dlg_103_104_rules.h"
#include "toolkit/list_fill.h"
#include "toolkit/number_text.h"
#include "toolkit/rule_lines.h"
#include "toolkit/unrecognized_control.h"

namespace nevra {
namespace {

using namespace add_rule;

enum class Side { antecedent, consequent };

// A fresh state for every opening, so nothing carries over between rules.
struct AddRuleState {
  AddRuleState(App& a, RuleWorkingCopy& c) : app(a), copy(c) {}

  App& app;
  RuleWorkingCopy& copy;
  Window dialog = Window::none;
  int slot = 0;  // where the new rule is built: the working rule count
  Side side = Side::antecedent;
  int ants = 0;  // antecedents written so far
  int cons = 0;  // consequents written so far
  int variable = 0;
  int mf = 0;

  Toolkit& tk() { return app.tk; }
  const KnowledgeBase& kb() const { return *app.kb; }
  Window ctl(int id) { return app.tk.get_ctl_window(dialog, id); }
  int& terms() { return side == Side::antecedent ? ants : cons; }
};

// ---- The variables of the current side ----

int variable_count(const AddRuleState& s) {
  return s.side == Side::antecedent ? s.kb().num_inputs : s.kb().num_outputs;
}

const char* variable_name(const AddRuleState& s, int v) {
  return s.side == Side::antecedent ? s.kb().input_name(v) : s.kb().output_name(v);
}

int mf_count(const AddRuleState& s, int v) {
  return s.side == Side::antecedent ? s.kb().num_input_mfs[v] : s.kb().num_output_mfs[v];
}

const char* mf_name(const AddRuleState& s, int v, int m) {
  return s.side == Side::antecedent ? s.kb().input_mf_name(v, m) : s.kb().output_mf_name(v, m);
}

// ---- Controls ----

// Lists the membership functions of variable v (none if v is not one).
void fill_mfs(AddRuleState& s, int v) {
  const int n = v >= 0 && v < variable_count(s) ? mf_count(s, v) : 0;
  fill_list(s.tk(), s.ctl(kMf), n, [&](int m) { return mf_name(s, v, m); });
}

void fill_selectors(AddRuleState& s) {
  fill_list(s.tk(), s.ctl(kVariable), variable_count(s),
            [&](int v) { return variable_name(s, v); });
  fill_mfs(s, 0);
}

void show_enabled_states(AddRuleState& s) {
  const bool chosen = s.tk().list_get_sel_index(s.ctl(kVariable)) >= 0 &&
                      s.tk().list_get_sel_index(s.ctl(kMf)) >= 0;
  // AND leaves room for the side's last term, which THEN or OK adds.
  s.tk().enable_window(s.ctl(kAnd), chosen && s.terms() < kMaxRuleTerms - 1);
  s.tk().enable_window(s.ctl(kThen), chosen && s.side == Side::antecedent);
  s.tk().enable_window(s.ctl(kOk), chosen && s.side == Side::consequent);
}

// Takes the chosen variable and membership function from the selectors;
// false when either has no valid selection.
bool read_selectors(AddRuleState& s) {
  const int v = s.tk().list_get_sel_index(s.ctl(kVariable));
  const int m = s.tk().list_get_sel_index(s.ctl(kMf));
  if (v < 0 || v >= variable_count(s) || m < 0 || m >= mf_count(s, v)) return false;
  s.variable = v;
  s.mf = m;
  return true;
}

// Writes the chosen term as the next term of the current side and lists it.
void add_term(AddRuleState& s) {
  std::string line;
  if (s.side == Side::antecedent) {
    const std::int16_t code = antecedent_code(s.variable, s.mf);
    s.copy.ants[s.slot][s.ants] = code;
    line = antecedent_line_text(s.kb(), s.ants++, code);
  } else {
    const std::int16_t code = consequent_code(s.variable, s.mf);
    s.copy.cons[s.slot][s.cons] = code;
    line = consequent_line_text(s.kb(), s.cons++, code);
  }
  s.tk().list_add(s.ctl(kRuleLines), -1, line);
}

// ---- Events ----

void on_create(AddRuleState& s, Window dialog) {
  s.dialog = dialog;
  s.slot = s.copy.count;
  fill_selectors(s);
  s.tk().list_add(s.ctl(kRuleLines), -1, int_text(s.slot + 1));
  show_enabled_states(s);
}

void on_variable(AddRuleState& s) {
  s.variable = s.tk().list_get_sel_index(s.ctl(kVariable));
  fill_mfs(s, s.variable);
  show_enabled_states(s);
}

void on_mf(AddRuleState& s) {
  s.mf = s.tk().list_get_sel_index(s.ctl(kMf));
  show_enabled_states(s);
}

void on_and(AddRuleState& s) {
  if (s.terms() >= kMaxRuleTerms - 1 || !read_selectors(s)) return;
  add_term(s);
  s.tk().set_title(s.ctl(kConnective), "AND");
  show_enabled_states(s);
}

void on_then(AddRuleState& s) {
  if (s.side != Side::antecedent || !read_selectors(s)) return;
  add_term(s);
  s.side = Side::consequent;
  s.cons = 0;
  fill_selectors(s);
  s.tk().set_title(s.ctl(kConnective), "THEN");
  show_enabled_states(s);
}

void on_ok(AddRuleState& s) {
  if (s.side != Side::consequent || !read_selectors(s)) return;
  add_term(s);
  s.copy.ant_counts[s.slot] = static_cast<std::int16_t>(s.ants);
  s.copy.con_counts[s.slot] = static_cast<std::int16_t>(s.cons);
  s.copy.count = s.slot + 1;
  s.tk().close_window(s.dialog);
}

void on_control(AddRuleState& s, int id) {
  switch (id) {
    case kOk:
      on_ok(s);
      break;
    case kCancel:
      s.tk().close_window(s.dialog);
      break;
    case kAnd:
      on_and(s);
      break;
    case kThen:
      on_then(s);
      break;
    case kRuleLines:
      break;  // shows the rule; nothing to do
    case kVariable:
      on_variable(s);
      break;
    case kMf:
      on_mf(s);
      break;
    default:
      report_unrecognized_control(s.tk(), kAddRuleDialogId);
      break;
  }
}

void handle_event(AddRuleState& s, Window win, const Event& e) {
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

void open_add_rule_dialog(App& app, RuleWorkingCopy& copy) {
  AddRuleState state(app, copy);
  app.tk.create_res_dialog(kAddRuleDialogId, [&state](Window win, const Event& e) {
    return handle_event(state, win, e);
  });
}

}  // namespace nevra
