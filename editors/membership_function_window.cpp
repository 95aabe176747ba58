// Placeholder until this dialog lands.
#include "editors/membership_function_window.h"

namespace nevra {
void open_input_mf_window(App& app) { app.tk.note("Not available yet"); }
void open_output_mf_window(App& app) { app.tk.note("Not available yet"); }
}  // namespace nevra
