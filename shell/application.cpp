/*
 * Ties one App, which holds the program's state, to the toolkit's event loop: events are passed
 * with it to task_window_handler, and its start_failed flag overrides the loop's status
 * afterwards.
 */
#include "shell/application.h"

#include "resources/dlg_107_about.h"
#include "resources/resource.h"
#include "shell/knowledge_base_lifecycle.h"
#include "shell/task_window.h"
#include "toolkit/app.h"

namespace nevra {

AppConfig nevra_config() { return AppConfig{kMenuBarId, kAboutDlgId, "NVR", "NEVRA", "NEVRA"}; }

int run_nevra(Toolkit& tk, const std::string& file_to_open) {
  App app(tk);
  app.file_to_open = file_to_open;
  const int status = tk.run(nevra_config(), [&app](Window win, const Event& event) {
    return task_window_handler(app, win, event);
  });
  free_knowledge_base(app);  // in case the loop ended without the destroy event
  return app.start_failed ? 1 : status;
}

}  // namespace nevra
