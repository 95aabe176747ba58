// Placeholder until this dialog lands.
#include "views/control_surface_view.h"

namespace nevra {
void open_control_surface(App& app) { app.tk.note("Not available yet"); }
}  // namespace nevra
