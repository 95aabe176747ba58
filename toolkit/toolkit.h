// The toolkit operations the program relies on: resource dialogs and
// windows, controls, list boxes, scroll bars, drawing, mouse capture, menus,
// file dialogs, directories, message boxes and memory blocks.
//
// The UI layer (toolkit/, editors/, views/, shell/) is written against this
// interface only. Two implementations exist: the Qt 6 backend (qt/) and the
// scripted test backend (tests/support/), which records every call as a
// transcript line and answers questions from queues filled by the test.
//
// Threading: one thread. The toolkit delivers one event at a time; a handler
// runs to its end before the next event is delivered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nevra {

// An opaque handle for a window, a dialog or one of their controls.
// Window::none is the empty window.
enum class Window : std::int32_t { none = 0 };

struct Point {
  int h = 0;  // across, window pixels
  int v = 0;  // down, window pixels
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// ---- Drawing tools -------------------------------------------------------

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kBlue{0, 0, 255};

// Pen and brush patterns: hollow draws nothing, solid draws.
enum class Pattern : int { hollow = 1, solid = 2 };
enum class LineStyle : int { solid = 0, dotted = 1 };
// Copy paints the figure; exclusive-or inverts the pixels it covers, so
// drawing the same figure twice leaves the picture as it was.
enum class DrawMode : int { copy = 0, xor_mode = 2 };

struct Pen {
  int width = 1;
  Pattern pattern = Pattern::solid;
  LineStyle style = LineStyle::solid;
  Color color = kBlack;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  Pattern pattern = Pattern::solid;
  Color color = kWhite;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// The drawing state of a window: pen, brush, mode, and the text colours.
struct DrawTools {
  Pen pen;
  Brush brush;
  DrawMode mode = DrawMode::copy;
  Color fore_color = kBlack;
  Color back_color = kWhite;
  friend bool operator==(const DrawTools&, const DrawTools&) = default;
};

// The toolkit's standard pens and brushes.
enum class StdPen : int { black = 0, white = 1, hollow = 2 };
enum class StdBrush : int { white = 0, hollow = 1, black = 2 };

// ---- Events --------------------------------------------------------------

enum class EventKind {
  create,
  destroy,
  update,   // the client area must be redrawn
  close,    // the user asked to close the window (close box)
  control,  // a control reported something
  mouse_down,
  mouse_up,
  mouse_move,
  mouse_double,
  command,  // a menu command
  quit,     // the environment asks to quit (query) or tells the task to quit
};

// What a control reports.
enum class ControlNotify {
  button,       // a push button was pressed
  list_select,  // the selection of a list box or drop-down list changed
  list_double,  // a list box line was double-clicked
  edit_focus,   // an edit field gained or lost the keyboard focus
  edit_text,    // the text of an edit field changed
  scroll,       // a scroll bar action
};

// Scroll bar actions, numbered as the handlers expect them.
enum class ScrollAction : int {
  none = 0,
  line_up = 1,
  line_down = 2,
  page_up = 3,
  page_down = 4,
  thumb = 5,        // the thumb was released at `thumb_pos`
  thumb_track = 6,  // the thumb is being dragged, now at `thumb_pos`
};

struct ControlData {
  int id = 0;
  ControlNotify notify = ControlNotify::button;
  bool focus_gained = false;  // edit_focus: true when gained, false when lost
  ScrollAction scroll = ScrollAction::none;
  int thumb_pos = 0;
};

struct MouseData {
  Point where = {};
  bool shift = false;
  bool control = false;
  int button = 0;
};

struct CommandData {
  int id = 0;
  bool shift = false;
  bool control = false;
};

struct Event {
  EventKind kind = EventKind::create;
  ControlData ctl = {};  // control
  MouseData mouse = {};  // mouse_*
  CommandData cmd = {};  // command
  bool query = false;    // quit: true when the environment asks whether it may quit

  static Event of(EventKind kind) { return {.kind = kind}; }
  static Event button(int id) { return control({.id = id, .notify = ControlNotify::button}); }
  static Event list_select(int id) {
    return control({.id = id, .notify = ControlNotify::list_select});
  }
  static Event edit_focus(int id, bool gained) {
    return control({.id = id, .notify = ControlNotify::edit_focus, .focus_gained = gained});
  }
  static Event edit_text(int id) { return control({.id = id, .notify = ControlNotify::edit_text}); }
  static Event scroll(int id, ScrollAction action, int pos = 0) {
    return control({.id = id, .notify = ControlNotify::scroll, .scroll = action, .thumb_pos = pos});
  }
  static Event control(ControlData data) { return {.kind = EventKind::control, .ctl = data}; }
  static Event mouse_at(EventKind kind, int h, int v) {
    return {.kind = kind, .mouse = {.where = {h, v}}};
  }
  static Event command(int id) { return {.kind = EventKind::command, .cmd = {.id = id}}; }
  static Event quit(bool query) { return {.kind = EventKind::quit, .query = query}; }
};

// An event handler.
using EventHandler = std::function<void(Window, const Event&)>;

// ---- Files and start-up --------------------------------------------------

// What a file dialog works on: the directory, a type filter ("" for none)
// and the file name. The filter is one extension ("nvb"), or several
// separated by ';' ("fis;fcl;fll"): the dialog then offers each as a file
// type, and on `chosen` leaves the one the user picked in `type`.
struct FileChoice {
  std::string dir;
  std::string type;
  std::string name;
};

enum class FileDialogResult : int { failed = 0, cancelled = 1, chosen = 2 };

// The configuration handed to the toolkit at start.
struct AppConfig {
  int menu_bar_id = 0;
  int about_box_id = 0;
  std::string base_appl_name;
  std::string appl_name;
  std::string taskwin_title;
};

class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // ---- Start and quit ----
  // Creates the task window with the configured menu bar, sends it the
  // create event, and runs the event loop until the task window is closed
  // (after its destroy event). Returns the process exit status.
  virtual int run(const AppConfig& config, EventHandler task_handler) = 0;
  // The task window, or Window::none before run().
  virtual Window task_window() = 0;
  // Accepts the quit query being handled: the application will end.
  virtual void quit_ok() = 0;

  // ---- Resource windows ----
  // Builds modal dialog `res_id` from its resource, sends it create and
  // runs it; returns when it has been closed (after its destroy event).
  virtual void create_res_dialog(int res_id, EventHandler handler) = 0;
  // Builds modeless window `res_id` as a child of `parent`, sends it create
  // and returns at once with its handle (Window::none on failure).
  virtual Window create_res_window(int res_id, Window parent, EventHandler handler) = 0;
  // Closes a dialog or window; its destroy event is sent before this
  // returns. Closing a closed window does nothing.
  virtual void close_window(Window win) = 0;
  // Brings an open window to the front and gives it the focus.
  virtual void raise_window(Window win) = 0;
  // The control `id` of a dialog or window, or Window::none if it has none.
  virtual Window get_ctl_window(Window win, int id) = 0;
  // Asks for an update event of the whole client area.
  virtual void invalidate(Window win) = 0;

  // ---- Controls ----
  virtual void show_window(Window win, bool visible) = 0;
  virtual void enable_window(Window win, bool enabled) = 0;
  // The text of a control (or a window's caption), at most 79 characters.
  virtual std::string get_title(Window win) = 0;
  virtual void set_title(Window win, std::string_view text) = 0;

  // ---- List boxes and drop-down lists ----
  // Suspend/resume bracket bulk changes so the list is redrawn once.
  virtual void list_suspend(Window list) = 0;
  virtual void list_resume(Window list) = 0;
  virtual void list_clear(Window list) = 0;
  // Inserts `text` before line `index`; -1 appends.
  virtual void list_add(Window list, int index, std::string_view text) = 0;
  virtual void list_delete(Window list, int index) = 0;
  // Selects (or deselects) line `index`; -1 means every line. In a
  // drop-down list only one line is selected at a time.
  virtual void list_set_sel(Window list, int index, bool selected) = 0;
  // The index of the first selected line, or -1 when none is selected.
  virtual int list_get_sel_index(Window list) = 0;
  virtual int list_count_all(Window list) = 0;
  // The texts of the selected lines, in list order.
  virtual std::vector<std::string> list_get_sel(Window list) = 0;
  // Selects the whole text of an edit field and gives it the focus.
  virtual void select_item_text(Window edit) = 0;

  // ---- Scroll bars ----
  virtual void set_scroll_range(Window bar, int low, int high) = 0;
  virtual void set_scroll_pos(Window bar, int pos) = 0;

  // ---- Drawing (in window pixels, on the client area) ----
  virtual Rect get_client_rect(Window win) = 0;
  // The toolkit's normal drawing tools: black solid pen of width 1, white
  // solid brush, copy mode, black on white text.
  virtual DrawTools get_normal_ctools() = 0;
  virtual void set_draw_ctools(Window win, const DrawTools& tools) = 0;
  virtual void set_cpen(Window win, const Pen& pen) = 0;
  virtual void set_std_cpen(Window win, StdPen pen) = 0;
  virtual void set_std_cbrush(Window win, StdBrush brush) = 0;
  virtual void set_draw_mode(Window win, DrawMode mode) = 0;
  virtual void move_to(Window win, Point p) = 0;
  // A line from the current position to p, which becomes the current position.
  virtual void draw_line(Window win, Point p) = 0;
  // A rectangle outlined with the pen and filled with the brush.
  virtual void draw_rect(Window win, const Rect& r) = 0;
  // An ellipse inscribed in r, outlined with the pen and filled with the brush.
  virtual void draw_oval(Window win, const Rect& r) = 0;
  // Text with its baseline at y, in the window's font.
  virtual void draw_text(Window win, int x, int y, std::string_view text) = 0;
  // A block of width x height pixels, given row by row from the top, with
  // its top-left corner at `at`. Always painted in copy mode.
  // REQUIRES: pixels.size() == width * height.
  virtual void draw_image(Window win, Point at, int width, int height,
                          std::span<const Color> pixels) = 0;

  // ---- Window size and pictures ----
  // Lets the user resize the modeless window `win`, down to a client area of
  // min_width x min_height pixels. After each resize the client area is
  // white at its new size (get_client_rect tells it) and an update event
  // follows; the controls keep their places.
  virtual void set_resizable(Window win, int min_width, int min_height) = 0;
  // Writes the client area of `win` as a PNG image to `out`, which stays
  // open; false when it could not be written.
  virtual bool write_client_png(Window win, std::FILE* out) = 0;

  // ---- Mouse ----
  // All mouse events go to `win` until release_mouse().
  virtual void trap_mouse(Window win) = 0;
  virtual void release_mouse() = 0;

  // ---- Menus ----
  virtual void set_menu_text(Window win, int item, std::string_view text) = 0;
  virtual void menu_enable(Window win, int item, bool enabled) = 0;

  // ---- Files ----
  // The current directory.
  virtual std::string get_default_dir() = 0;
  // Makes `dir` the current directory; false if it cannot.
  virtual bool chg_dir(const std::string& dir) = 0;
  // The open and save file dialogs: on `chosen` they fill file_choice.dir and
  // file_choice.name.
  virtual FileDialogResult open_file_dlg(FileChoice& file_choice, std::string_view prompt) = 0;
  virtual FileDialogResult save_file_dlg(FileChoice& file_choice, std::string_view prompt) = 0;

  // ---- Messages (texts are finished texts, never formats) ----
  virtual void note(std::string_view text) = 0;
  virtual void error(std::string_view text) = 0;
  // A note whose details (many lines) the user can read in full and copy.
  virtual void note_details(std::string_view text, std::string_view details) = 0;
  // A question with two or three buttons; returns 0, 1 or 2 for the button
  // pressed. A third button is also chosen by Escape and the box's close
  // box; a question with two has no such way out.
  virtual int ask(std::string_view button1, std::string_view button2,
                  std::optional<std::string_view> button3, std::string_view text) = 0;
  // Shows the fatal error box and ends the program.
  [[noreturn]] virtual void fatal(std::string_view text) = 0;
  // Shows the about box (the configured resource) as a modal dialog.
  virtual void about_box() = 0;

  // ---- Memory ----
  // A block of `size` bytes, or nullptr when none can be had.
  virtual void* mem_alloc(std::size_t size) = 0;
  virtual void mem_free(void* block) = 0;
};

}  // namespace nevra
