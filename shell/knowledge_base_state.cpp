#include "shell/knowledge_base_state.h"

#include <filesystem>
#include <memory>

#include "editors/membership_function_window.h"
#include "inference/control_surface.h"
#include "resources/menu_bar.h"
#include "views/control_surface_window.h"
#include "views/evaluator_window.h"
#include "views/surface_2d_window.h"

namespace nevra {
namespace {

constexpr const char* kProductName = "NEVRA";
constexpr const char* kUndoText = "&Undo";
constexpr const char* kRedoText = "Re&do";
constexpr std::size_t kMaxTitleBytes = 79;  // what the toolkit keeps of a title

// What the task window shows now, so that only changes reach the toolkit.
struct Shown {
  std::string title = kProductName;
  std::string undo_text = kUndoText, redo_text = kRedoText;
  bool undo_enabled = true, redo_enabled = true;  // as the menu bar is built
};

std::string item_text(const char* verb, const std::string& step) {
  return step.empty() ? std::string(verb) : std::string(verb) + " " + step;
}

void show_item(Toolkit& tk, Window win, int item, const std::string& text, bool enabled,
               std::string& shown_text, bool& shown_enabled) {
  if (text != shown_text) tk.set_menu_text(win, item, text);
  if (enabled != shown_enabled) tk.menu_enable(win, item, enabled);
  shown_text = text;
  shown_enabled = enabled;
}

void show_state(App& app, Window win, Shown& shown) {
  if (app.kb == nullptr) return;
  // The two-input surfaces recompute on their next redraw when the
  // knowledge base differs from the one they show.
  invalidate_surface_2d_windows(app);
  const std::string title = task_window_title(app.kb_file, app.kb->modified != 0);
  if (title != shown.title) app.tk.set_title(win, title);
  shown.title = title;
  show_item(app.tk, win, kCmdUndo, item_text(kUndoText, app.history.undo_name()),
            app.history.can_undo(), shown.undo_text, shown.undo_enabled);
  show_item(app.tk, win, kCmdRedo, item_text(kRedoText, app.history.redo_name()),
            app.history.can_redo(), shown.redo_text, shown.redo_enabled);
}

// The modeless windows load the knowledge base when they open, so an open
// one is opened again on the restored state; the surface is swept again
// for the axes it shows, when they still exist; the fidelity report and the
// two-input surfaces compute again when they are redrawn.
void show_restored_knowledge_base(App& app) {
  const auto reopen = [&app](Window win, void (*open)(App&)) {
    if (win == Window::none) return;
    app.tk.close_window(win);
    open(app);
  };
  reopen(app.input_mf_window, open_input_mf_window);
  reopen(app.output_mf_window, open_output_mf_window);
  reopen(app.evaluator_window, open_evaluator_window);
  ControlSurfaceState& s = app.surface;
  if (!app.surface_windows.empty() && s.plotted_input < app.kb->num_inputs &&
      s.plotted_output < app.kb->num_outputs) {
    s.surface = compute_surface(*app.kb, app.inference, s.plotted_input, s.plotted_output);
  }
  invalidate_surface_windows(app);
  if (app.fidelity_window != Window::none) app.tk.invalidate(app.fidelity_window);
  invalidate_surface_2d_windows(app);
}

}  // namespace

std::string task_window_title(const std::string& file, bool modified) {
  if (file.empty()) return kProductName;
  std::string name = std::filesystem::path(file).filename().string();
  const std::string mark = modified ? "*" : "";
  const std::string suffix = std::string(" - ") + kProductName;
  // A title holds at most kMaxTitleBytes: a long name is shortened, on a
  // character boundary, so that the mark and the product stay in sight.
  if (mark.size() + name.size() + suffix.size() > kMaxTitleBytes) {
    std::size_t keep = kMaxTitleBytes - mark.size() - suffix.size() - 3;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name = name.substr(0, keep) + "...";
  }
  return mark + name + suffix;
}

void start_showing_knowledge_base_state(App& app, Window win) {
  auto shown = std::make_shared<Shown>();
  app.show_knowledge_base_state = [&app, win, shown] { show_state(app, win, *shown); };
}

void undo_change(App& app) {
  if (!app.history.can_undo()) return;
  app.history.undo(*app.kb);
  show_restored_knowledge_base(app);
}

void redo_change(App& app) {
  if (!app.history.can_redo()) return;
  app.history.redo(*app.kb);
  show_restored_knowledge_base(app);
}

}  // namespace nevra
