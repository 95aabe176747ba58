// The Control Surface window (WIN_504). It holds no data of its own: every
// update draws app.surface with the current knowledge base and constants.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Opens a new surface window as a child of the task window and returns at
// once. The window is listed in app.surface_windows until it is destroyed.
void open_surface_window(App& app);

// Asks every open surface window to redraw, after a new surface.
void invalidate_surface_windows(App& app);

}  // namespace nevra
