// Placeholder until this dialog lands.
#include "views/evaluator_window.h"

namespace nevra {
void open_evaluator_window(App& app) { app.tk.note("Not available yet"); }
}  // namespace nevra
