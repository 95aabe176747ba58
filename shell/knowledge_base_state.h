// What the task window shows of its knowledge base: the title names the
// file and whether it has unsaved edits, and the Undo and Redo items name
// the steps they would take. One observer reads the file, the modified
// flag and the history and updates what differs from what is shown; it
// runs after every task window event and every committed change, so every
// path that changes the flag (OK, Store, New, Open, Save, Undo) is seen.
#pragma once

#include <string>

#include "toolkit/app.h"

namespace nevra {

// "NEVRA" with no file, "room_fan.nvb - NEVRA" with one, and a leading "*"
// while `modified` is set.
std::string task_window_title(const std::string& file, bool modified);

// Installs the observer as app.show_knowledge_base_state for the task
// window `win`, whose title and menu are as the configuration built them.
void start_showing_knowledge_base_state(App& app, Window win);

// Undo and Redo: put the knowledge base before the last step (after the
// next undone step) in place and show it in every open window. Nothing
// happens when there is no such step.
void undo_change(App& app);
void redo_change(App& app);

}  // namespace nevra
