#pragma once

#include "toolkit/app.h"

namespace nevra {

// The Edit Rules dialog (DLG_103), with Add Rule (DLG_104); modal, returns when closed.
void open_rule_editor(App& app);

}  // namespace nevra
