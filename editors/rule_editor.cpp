// Placeholder until this dialog lands.
#include "editors/rule_editor.h"

namespace nevra {
void open_rule_editor(App& app) { app.tk.note("Not available yet"); }
}  // namespace nevra
