// The scripted toolkit backend for behaviour tests: no display, no event
// loop. It builds dialogs and windows from the same resource tables as the
// Qt backend and keeps their control state (texts, enabled, visible, list
// lines and selections, scroll ranges), records one transcript line per
// toolkit call, answers question boxes and file dialogs from queues the
// test fills, runs a test-supplied driver for each modal dialog, and
// rasterises drawing calls so tests can check pixels and exclusive-or
// erasure.
//
// Transcript lines name windows by resource ("DLG_101", "WIN_503", "TASK")
// and controls as "DLG_101:9":
//   set_title(DLG_101:9,"~")   enable(DLG_101:13,0)   note("...")
//   list_add(DLG_101:8,-1,"Level")   draw_line(WIN_503,(10,74)->(266,74))
// An ask() or file dialog without a queued answer, or a modal dialog
// without a queued driver, fails the running test instead of blocking.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resource.h"
#include "support/raster.h"
#include "toolkit/toolkit.h"

namespace nevra {

class ScriptedToolkit : public Toolkit {
 public:
  // A driver plays the user of one modal dialog: it gets the toolkit and
  // the dialog and sends events (press, type, select) until it is done. A
  // dialog still open when its driver returns is closed.
  using DialogDriver = std::function<void(ScriptedToolkit&, Window dialog)>;

  ScriptedToolkit();
  ~ScriptedToolkit() override;

  // ---- Transcript ----
  const std::vector<std::string>& log() const { return log_; }
  // The transcript lines joined with '\n' (each line ends with '\n').
  std::string transcript() const;
  // Only the lines that contain `needle`, joined as transcript() does.
  std::string transcript_of(std::string_view needle) const;
  void clear_log() { log_.clear(); }
  // Drawing calls are logged unless turned off (they are still rasterised).
  void set_log_drawing(bool on) { log_drawing_ = on; }

  // ---- Scripted answers ----
  void queue_ask(int button);  // 0, 1 or 2
  void queue_open_file(FileDialogResult result, std::string dir = {}, std::string name = {});
  // `type`: the file type picked where the dialog offers several.
  void queue_save_file(FileDialogResult result, std::string dir = {}, std::string name = {},
                       std::string type = {});
  // The next create_res_dialog(res_id) runs `driver`. Drivers for one id
  // are used in queue order.
  void queue_dialog(int res_id, DialogDriver driver);
  // The next mem_alloc calls fail: `count` of them, after `after` succeed.
  void fail_alloc(int count, int after = 0);
  // Makes a resource that is not in the program's tables available to
  // create_res_dialog/create_res_window (for tests of the backend itself).
  // `res` must outlive the toolkit.
  void add_test_resource(const ResourceDef& res) { test_resources_.push_back(&res); }
  // Number of queued answers and drivers not yet used.
  std::size_t pending_answers() const;

  // ---- Playing the user ----
  // Delivers an event to a window's handler (mouse events go to the
  // window that trapped the mouse, if any).
  void send(Window win, const Event& event);
  // Presses push button `id`: sends the control event.
  void press(Window win, int id);
  // Types `text` into edit field `id` (sets its text, as the user would,
  // without a transcript line) and sends edit_text.
  void type(Window win, int id, std::string_view text);
  // Sets the text of edit field `id` without any event.
  void set_text(Window win, int id, std::string_view text);
  // Moves the keyboard focus to edit field `id`: a focus-lost event for
  // the field that had it (if an edit field of the same window), then
  // focus-gained for `id`.
  void focus(Window win, int id);
  // Selects line `index` of list `id` (or none with -1) as the user would
  // and sends list_select.
  void choose(Window win, int id, int index);
  // A scroll bar action on bar `id`.
  void scroll(Window win, int id, ScrollAction action, int thumb_pos = 0);
  void mouse(Window win, EventKind kind, int h, int v);
  // The menu command `id` to the task window.
  void command(int id);
  // Starts the task window (as run() does) without an event loop; run()
  // itself does the same and returns 0.
  void start(const AppConfig& config, EventHandler task_handler);
  // Sends the update event (redraw) to `win`.
  void update(Window win);
  // Resizes the client area of a window made resizable, as the user would
  // (no smaller than its minimum): a white raster of the new size, then
  // the update event.
  void resize(Window win, int width, int height);

  // ---- Looking at state ----
  bool is_open(Window win) const;
  // The newest open window or dialog built from resource `res_id`, or none.
  Window find(int res_id) const;
  // All open windows built from `res_id`, oldest first.
  std::vector<Window> find_all(int res_id) const;
  std::string text(Window win, int id) const;
  bool enabled(Window win, int id) const;
  bool visible(Window win, int id) const;
  std::vector<std::string> lines(Window win, int id) const;
  int selection(Window win, int id) const;  // first selected line or -1
  std::pair<int, int> scroll_range(Window win, int id) const;
  int scroll_pos(Window win, int id) const;
  // Menu item state of the task window.
  std::string menu_text(int item) const;
  bool menu_enabled(int item) const;
  Window mouse_trapped_by() const { return trapped_; }
  // The client image of a window, as its drawing calls painted it.
  const Raster& raster(Window win) const;
  // This backend's write_client_png writes the client raster as a binary
  // PPM (it has no PNG encoder); tests read it back with Raster::read_ppm.
  // The name used in transcript lines: "DLG_101", "DLG_101:9", "TASK".
  std::string name_of(Window win) const;
  // The virtual current directory (starts as the process's working directory).
  const std::string& current_dir() const { return current_dir_; }

  // ---- Toolkit ----
  int run(const AppConfig& config, EventHandler task_handler) override;
  Window task_window() override { return task_; }
  void quit_ok() override;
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
  DrawTools get_normal_ctools() override;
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

  // A queued answer of a file dialog.
  struct FileAnswer {
    FileDialogResult result;
    std::string dir, name;
    std::string type = {};  // the file type picked, where the dialog offers several
  };

  // fatal() throws this so a test can observe it.
  struct FatalError {
    std::string text;
  };

 private:
  struct Control;
  struct Node;
  Node* node(Window win);
  const Node* node(Window win) const;
  Control* control(Window win);
  const Control* control(Window win, int id) const;
  Window make_window(const ResourceDef* res, Window parent, EventHandler handler);
  void say(std::string line);
  void say_draw(Window win, std::string line);
  Raster& raster_of(Window win);

  std::vector<std::string> log_;
  bool log_drawing_ = true;
  std::map<int, std::unique_ptr<Node>> nodes_;  // by handle value
  int next_handle_ = 1;
  Window task_ = Window::none;
  Window trapped_ = Window::none;
  std::map<int, std::string> menu_text_;
  std::map<int, bool> menu_enabled_;
  std::deque<int> ask_answers_;
  std::deque<FileAnswer> open_answers_, save_answers_;
  std::map<int, std::deque<DialogDriver>> drivers_;
  int alloc_ok_before_fail_ = 0;
  int alloc_failures_ = 0;
  std::string current_dir_;
  AppConfig config_;
  std::vector<const ResourceDef*> test_resources_;
  const ResourceDef* resource(int res_id) const;
};

}  // namespace nevra
