// The commands of the task window's menu bar.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Carries out menu command `cmd.id` (the shift and control states are not
// used). An id outside the menu bar gets the error box
// "do_MENU_BAR_2(): unsupported case" and nothing else happens.
void do_MENU_BAR_2(App& app, Window win, const CommandData& cmd);

// The save kind a menu command writes through the save chooser (Save As,
// Create Text File, the Generate Code items), or 0 for other commands.
int save_kind_of_command(int command);

// The Quit command (and the task window's close box): offers to save
// unsaved edits, clears the knowledge base and closes the task window
// `win`. A cancelled question leaves all of it as it was.
void quit_application(App& app, Window win);

}  // namespace nevra
