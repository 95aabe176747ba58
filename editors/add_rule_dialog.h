#pragma once

#include "editors/rule_working_copy.h"
#include "toolkit/app.h"

namespace nevra {

// The Add Rule dialog (DLG_104): builds one rule term by term in slot
// copy.count of the working copy; OK raises the count so the rule becomes
// part of the copy, Cancel leaves the count alone. Modal: returns when
// closed. REQUIRES: copy.count < kMaxRules.
void open_add_rule_dialog(App& app, RuleWorkingCopy& copy);

}  // namespace nevra
