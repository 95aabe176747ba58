// The task window: the main window that carries the menu bar and owns the
// knowledge base from its creation to its destruction.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// The task window's event handler: create, destroy, close (the Quit
// command), menu commands and the environment's quit. Returns 0 for every
// event; other events are ignored.
void task_window_handler(App& app, Window win, const Event& event);

// Quitting is always allowed; nothing is asked.
constexpr bool quit_allowed() { return true; }

}  // namespace nevra
