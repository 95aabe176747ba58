#include "shell/task_window.h"

#include "resources/menu_bar.h"
#include "shell/file_choosers.h"
#include "shell/knowledge_base_lifecycle.h"
#include "shell/knowledge_base_state.h"
#include "shell/menu_commands.h"

namespace nevra {
namespace {

void create_task_window(App& app, Window win) {
  // The QX template command is not offered from the menu.
  app.tk.set_menu_text(win, kCmdTemplate, "-");
  app.tk.menu_enable(win, kCmdTemplate, false);
  if (!allocate_knowledge_base(app)) {
    // Nothing can be done without a knowledge base: end cleanly.
    app.start_failed = true;
    app.tk.close_window(win);
    return;
  }
  app.kb->modified = 0;
  start_showing_knowledge_base_state(app, win);
  clear_knowledge_base(app);
  app.tk.about_box();
  if (!app.file_to_open.empty()) open_knowledge_base_file(app, app.file_to_open);
}

// A quit query from the environment is accepted at once, unsaved edits or
// not; a quit that is not a query closes the task window.
void answer_quit(App& app, Window win, bool query) {
  if (!query) {
    app.tk.close_window(win);
  } else if (quit_allowed()) {
    app.tk.quit_ok();
  }
}

}  // namespace

void task_window_handler(App& app, Window win, const Event& event) {
  // clang-format off
  switch (event.kind) {
    case EventKind::create: create_task_window(app, win); break;
    case EventKind::destroy:
      app.show_knowledge_base_state = nullptr;
      free_knowledge_base(app);
      break;
    case EventKind::close: quit_application(app, win); break;
    case EventKind::command: do_MENU_BAR_2(app, win, event.cmd); break;
    case EventKind::quit: answer_quit(app, win, event.query); break;
    default: break;
  }
  // clang-format on
  if (app.show_knowledge_base_state) app.show_knowledge_base_state();
}

}  // namespace nevra
