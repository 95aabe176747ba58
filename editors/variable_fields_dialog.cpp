// Placeholder until this dialog lands.
#include "editors/variable_fields_dialog.h"

namespace nevra {
void open_input_fields_dialog(App& app) { app.tk.note("Not available yet"); }
void open_output_fields_dialog(App& app) { app.tk.note("Not available yet"); }
}  // namespace nevra
