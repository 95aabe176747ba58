// The toolkit on Qt 6 Widgets. The task window is a QMainWindow with the
// menu bar of the configured table; a modal dialog is a QDialog run with
// exec(); a modeless window is a top-level widget owned by the task window.
// Every dialog and window gets a client area (a white QImage) under its
// controls, which are placed from the resource tables at two pixels per
// layout unit.
//
// Only user actions send events: every change the program makes through
// this interface (texts, selections, list lines, scroll positions, focus)
// is made with the widget's signals blocked.
//
// Widgets carry stable object names for tests: "TASK" for the task window,
// the resource name ("DLG_101") for a dialog or window, and
// "DLG_101:9" (resource name, colon, control id) for a control, and
// "DLG_101:client" for the client area (which gets the mouse events).
#pragma once

#include <QImage>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "resources/resource.h"
#include "toolkit/toolkit.h"

class QAction;
class QApplication;
class QWidget;

namespace nevra {

class ClientArea;
class QuitFilter;
class TaskWindow;

// Sets what every run of the program shares: the Fusion style, and no
// automatic quit when the last window closes (the task window decides).
void configure_qt_application(QApplication& app);

class QtToolkit : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;

  // ---- For tests ----
  // The widget of a window, dialog or control; nullptr when not open.
  QWidget* widget(Window win) const;
  // A copy of the client image of a dialog or window (null when it has none).
  QImage client_image(Window win) const;
  // The newest open dialog or window built from resource `res_id`, or none.
  Window find(int res_id) const;
  // Builds a dialog or window from a table that need not be one of the
  // program's resources (tests use small tables of their own).
  void run_dialog(const ResourceDef& res, EventHandler handler);
  Window open_window(const ResourceDef& res, Window parent, EventHandler handler);

  // ---- Toolkit ----
  int run(const AppConfig& config, EventHandler task_handler) override;
  Window task_window() override { return task_; }
  void quit_ok() override { quit_accepted_ = true; }
  void create_res_dialog(int res_id, EventHandler handler) override;
  Window create_res_window(int res_id, Window parent, EventHandler handler) override;
  void close_window(Window win) override;
  void raise_window(Window win) override;
  Window get_ctl_window(Window win, int id) override;
  void invalidate(Window win) override;
  void show_window(Window win, bool visible) override;
  void enable_window(Window win, bool enabled) override;
  std::string get_title(Window win) override;
  void set_title(Window win, std::string_view text) override;
  void list_suspend(Window list) override;
  void list_resume(Window list) override;
  void list_clear(Window list) override;
  void list_add(Window list, int index, std::string_view text) override;
  void list_delete(Window list, int index) override;
  void list_set_sel(Window list, int index, bool selected) override;
  int list_get_sel_index(Window list) override;
  int list_count_all(Window list) override;
  std::vector<std::string> list_get_sel(Window list) override;
  void select_item_text(Window edit) override;
  void set_scroll_range(Window bar, int low, int high) override;
  void set_scroll_pos(Window bar, int pos) override;
  Rect get_client_rect(Window win) override;
  DrawTools get_normal_ctools() override { return DrawTools{}; }
  void set_draw_ctools(Window win, const DrawTools& tools) override;
  void set_cpen(Window win, const Pen& pen) override;
  void set_std_cpen(Window win, StdPen pen) override;
  void set_std_cbrush(Window win, StdBrush brush) override;
  void set_draw_mode(Window win, DrawMode mode) override;
  void move_to(Window win, Point p) override;
  void draw_line(Window win, Point p) override;
  void draw_rect(Window win, const Rect& r) override;
  void draw_oval(Window win, const Rect& r) override;
  void draw_text(Window win, int x, int y, std::string_view text) override;
  void draw_image(Window win, Point at, int width, int height,
                  std::span<const Color> pixels) override;
  void set_resizable(Window win, int min_width, int min_height) override;
  bool write_client_png(Window win, std::FILE* out) override;
  void trap_mouse(Window win) override;
  void release_mouse() override;
  void set_menu_text(Window win, int item, std::string_view text) override;
  void menu_enable(Window win, int item, bool enabled) override;
  std::string get_default_dir() override;
  bool chg_dir(const std::string& dir) override;
  FileDialogResult open_file_dlg(FileChoice& file_choice, std::string_view prompt) override;
  FileDialogResult save_file_dlg(FileChoice& file_choice, std::string_view prompt) override;
  void note(std::string_view text) override;
  void error(std::string_view text) override;
  void note_details(std::string_view text, std::string_view details) override;
  int ask(std::string_view button1, std::string_view button2,
          std::optional<std::string_view> button3, std::string_view text) override;
  [[noreturn]] void fatal(std::string_view text) override;
  void about_box() override;
  void* mem_alloc(std::size_t size) override;
  void mem_free(void* block) override;

 private:
  enum class NodeKind { task, dialog, window, control };
  // One open window, dialog or control.
  struct Node {
    NodeKind kind = NodeKind::control;
    QPointer<QWidget> widget;
    ClientArea* client = nullptr;         // dialogs and windows
    const ResourceDef* res = nullptr;     // dialogs and windows
    const ControlDef* control = nullptr;  // controls
    Window owner = Window::none;          // a control's window, a window's parent
    EventHandler handler;                 // dialogs, windows and the task window
    std::vector<Window> controls;         // a window's controls
    bool closing = false;
    bool update_pending = false;
    int thumb_pos = 0;  // scroll bars: the last dragged position
  };

  Node* node(Window win);
  const Node* node(Window win) const;
  template <class W>
  W* control_widget(Window ctl) const;
  Window add_node(Node n);
  // Sends `event` to the handler of open window `win` (dropped when closed).
  void deliver(Window win, const Event& event);
  // Builds the client area and the controls of a dialog or window.
  Window build_frame(NodeKind kind, QWidget* frame, const ResourceDef& res, Window owner,
                     EventHandler handler);
  QWidget* make_control(Window win, const ResourceDef& res, const ControlDef& def, QWidget* parent);
  void connect_control(Window win, Window ctl, const ControlDef& def, QWidget* widget);
  void on_scroll_action(Window win, Window ctl, int action);
  void place(QWidget* frame, const ResourceDef& res);
  void post_update(Window win);
  ClientArea* client(Window win);
  void build_menu_bar(TaskWindow& window, Window task);
  void close_children(Window win);
  void forget(Window win);
  bool answer_quit_request();
  QWidget* dialog_parent() const;
  FileDialogResult file_dialog(FileChoice& file_choice, std::string_view prompt, bool save);

  // Counts the modal loops (dialogs, boxes, file dialogs) running inside
  // handlers; the task window closes only when none is left.
  class ModalScope {
   public:
    explicit ModalScope(QtToolkit& tk);
    ~ModalScope();

   private:
    QtToolkit& tk_;
  };

  std::map<int, Node> nodes_;  // by handle value
  int next_handle_ = 1;
  Window task_ = Window::none;
  std::unique_ptr<TaskWindow> task_widget_;
  std::map<int, QAction*> menu_items_;
  std::unique_ptr<QuitFilter> quit_filter_;
  AppConfig config_;
  bool quit_accepted_ = false;
  int modal_depth_ = 0;
  bool task_close_pending_ = false;
};

}  // namespace nevra
