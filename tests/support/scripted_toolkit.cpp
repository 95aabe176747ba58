/*
 * Stands in for a graphical toolkit in tests: windows and controls are nodes in a table looked up
 * by handle, drawing goes to a Raster per window, and calls leave lines in a transcript. A test
 * plays the user with press, type, choose and the like, which pass an Event through send to the
 * window's handler; the handler calls back into the toolkit. Dialogs, questions and file choices
 * take their answers from queues that the test must fill beforehand, and an empty queue is
 * reported as a test failure.
 */
#include "support/scripted_toolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace nevra {
namespace {

// Quotes and newlines inside the text are not escaped, so a transcript entry can span several
// lines.
std::string quote_text(std::string_view s) { return "\"" + std::string(s) + "\""; }
std::string point_text(Point p) {
  return "(" + std::to_string(p.h) + "," + std::to_string(p.v) + ")";
}
std::string rect_text(const Rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}
std::string color_text(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}
std::string pattern_text(Pattern p) { return p == Pattern::solid ? "solid" : "hollow"; }
std::string pen_text(const Pen& p) {
  return std::to_string(p.width) + "," + pattern_text(p.pattern) + "," +
         (p.style == LineStyle::solid ? "solid" : "dotted") + "," + color_text(p.color);
}
std::string brush_text(const Brush& b) {
  return pattern_text(b.pattern) + "," + color_text(b.color);
}
std::string mode_text(DrawMode m) { return m == DrawMode::copy ? "copy" : "xor"; }

constexpr DrawTools kNormalTools{};

}  // namespace

// What a control holds. items and selected run in parallel, one flag for each line, so list calls
// must change both at the same index.
struct ScriptedToolkit::Control {
  ControlKind kind = ControlKind::static_text;
  std::string text;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> items;
  std::vector<bool> selected;
  int low = 0, high = 0, pos = 0;
};

// A window or a control; both draw their handles from one sequence and live in nodes_. A control
// points to its window by parent, and the window finds it by id in controls.
struct ScriptedToolkit::Node {
  Window handle = Window::none;
  const ResourceDef* res = nullptr;  // windows only
  std::string name;
  bool is_control = false;
  Window parent = Window::none;  // a control's window
  int id = 0;                    // a control's id
  // Closing clears this flag and keeps the node, so a test can still read the texts and pixels of
  // a closed window.
  bool open = true;
  EventHandler handler;
  std::map<int, Window> controls;
  // 0 means none yet, so no focus-lost event is sent for it.
  int focused = 0;  // the edit field with the keyboard focus
  DrawTools tools;
  Point pen_pos;
  Raster raster;
  std::optional<Point> min_size;  // of a resizable window's client area
  Control ctl;
  std::optional<std::string> caption;  // a window's title once set
};

ScriptedToolkit::ScriptedToolkit() {
  std::error_code ec;
  current_dir_ = std::filesystem::current_path(ec).string();
}

ScriptedToolkit::~ScriptedToolkit() = default;

// ---- Transcript ----------------------------------------------------------

std::string ScriptedToolkit::transcript() const {
  std::string out;
  for (const std::string& line : log_) out += line + "\n";
  return out;
}

std::string ScriptedToolkit::transcript_of(std::string_view needle) const {
  std::string out;
  for (const std::string& line : log_)
    if (line.find(needle) != std::string::npos) out += line + "\n";
  return out;
}

void ScriptedToolkit::say(std::string line) { log_.push_back(std::move(line)); }

// Only the log line depends on log_drawing_; the callers update tools and pixels either way.
void ScriptedToolkit::say_draw(Window, std::string line) {
  if (log_drawing_) say(std::move(line));
}

// ---- Scripted answers ----------------------------------------------------

void ScriptedToolkit::queue_ask(int button) { ask_answers_.push_back(button); }

void ScriptedToolkit::queue_open_file(FileDialogResult result, std::string dir, std::string name) {
  open_answers_.push_back({result, std::move(dir), std::move(name)});
}

void ScriptedToolkit::queue_save_file(FileDialogResult result, std::string dir, std::string name,
                                      std::string type) {
  save_answers_.push_back({result, std::move(dir), std::move(name), std::move(type)});
}

// Drivers for one resource id run in the order queued, one for each opening of that dialog.
void ScriptedToolkit::queue_dialog(int res_id, DialogDriver driver) {
  drivers_[res_id].push_back(std::move(driver));
}

// Each call replaces the setting before it instead of adding to it.
void ScriptedToolkit::fail_alloc(int count, int after) {
  alloc_failures_ = count;
  alloc_ok_before_fail_ = after;
}

// Zero at the end of a test means that every scripted answer was used.
std::size_t ScriptedToolkit::pending_answers() const {
  std::size_t n = ask_answers_.size() + open_answers_.size() + save_answers_.size();
  for (const auto& [id, queue] : drivers_) n += queue.size();
  return n;
}

// ---- Nodes ---------------------------------------------------------------

ScriptedToolkit::Node* ScriptedToolkit::node(Window win) {
  auto it = nodes_.find(static_cast<int>(win));
  return it == nodes_.end() ? nullptr : it->second.get();
}

const ScriptedToolkit::Node* ScriptedToolkit::node(Window win) const {
  auto it = nodes_.find(static_cast<int>(win));
  return it == nodes_.end() ? nullptr : it->second.get();
}

// Null for a window as well as for an unknown handle, so callers use it to tell controls from
// windows.
ScriptedToolkit::Control* ScriptedToolkit::control(Window win) {
  Node* n = node(win);
  return n && n->is_control ? &n->ctl : nullptr;
}

const ScriptedToolkit::Control* ScriptedToolkit::control(Window win, int id) const {
  const Node* w = node(win);
  if (!w) return nullptr;
  auto it = w->controls.find(id);
  if (it == w->controls.end()) return nullptr;
  const Node* c = node(it->second);
  return c ? &c->ctl : nullptr;
}

std::string ScriptedToolkit::name_of(Window win) const {
  const Node* n = node(win);
  if (!n) return win == Window::none ? "NONE" : "?" + std::to_string(static_cast<int>(win));
  return n->name;
}

// Builds the window and a node for each control of its resource, without logging or sending an
// event; callers send create once they have the handle. A null res makes the task window, which
// has no controls and an empty raster.
Window ScriptedToolkit::make_window(const ResourceDef* res, Window parent, EventHandler handler) {
  auto n = std::make_unique<Node>();
  // The window's handle is taken before its controls': with next_handle_ at 5 and two controls,
  // the window is 5 and they are 6 and 7.
  n->handle = static_cast<Window>(next_handle_++);
  n->res = res;
  n->name = res ? res->name : "TASK";
  n->parent = parent;
  n->handler = std::move(handler);
  n->tools = kNormalTools;
  if (res) {
    // Two pixels for each resource unit: a width of 100 gives 200 columns.
    n->raster = Raster(res->width * 2, res->height * 2);
    for (const ControlDef& def : res->controls) {
      auto c = std::make_unique<Node>();
      c->handle = static_cast<Window>(next_handle_++);
      c->name = n->name + ":" + std::to_string(def.id);
      c->is_control = true;
      c->parent = n->handle;
      c->id = def.id;
      c->ctl.kind = def.kind;
      // A null text must be replaced, since std::string cannot be built from a null pointer.
      c->ctl.text = def.text ? def.text : "";
      n->controls[def.id] = c->handle;
      nodes_[static_cast<int>(c->handle)] = std::move(c);
    }
  }
  const Window handle = n->handle;
  nodes_[static_cast<int>(handle)] = std::move(n);
  return handle;
}

// ---- Playing the user ----------------------------------------------------

void ScriptedToolkit::send(Window win, const Event& event) {
  // Delivers an event at once, on the caller's stack, so the handler has finished when send
  // returns.
  const bool is_mouse = event.kind == EventKind::mouse_down || event.kind == EventKind::mouse_up ||
                        event.kind == EventKind::mouse_move ||
                        event.kind == EventKind::mouse_double;
  // A trap redirects mouse events from whichever window the test named; other events keep their
  // target.
  if (is_mouse && trapped_ != Window::none) win = trapped_;
  Node* n = node(win);
  // Closed windows get no events, which is why close_window sends destroy before it clears open.
  if (!n || !n->open || !n->handler) return;
  EventHandler handler = n->handler;  // the handler may close its window
  handler(win, event);
}

namespace {
// A user cannot act on a control that is disabled, hidden or missing.
void expect_usable(const ScriptedToolkit& tk, Window win, int id, bool enabled, bool visible,
                   bool exists) {
  // ADD_FAILURE records the failure and lets the test run on, so callers must still cope with a
  // missing control.
  if (!exists)
    ADD_FAILURE() << "no control " << id << " in " << tk.name_of(win);
  else if (!enabled || !visible)
    ADD_FAILURE() << "control " << tk.name_of(win) << ":" << id << " is "
                  << (enabled ? "hidden" : "disabled") << " but the test acted on it";
}
}  // namespace

void ScriptedToolkit::press(Window win, int id) {
  const Control* c = control(win, id);
  // The flags are false for a null control, and its existence is tested first, so a missing
  // control gives just the one message.
  expect_usable(*this, win, id, c && c->enabled, c && c->visible, c != nullptr);
  send(win, Event::button(id));
}

void ScriptedToolkit::type(Window win, int id, std::string_view text) {
  const Control* c = control(win, id);
  expect_usable(*this, win, id, c && c->enabled, c && c->visible, c != nullptr);
  // Replaces the whole text, as if the field had been cleared first, and does so before the event
  // so that the handler reads the new text.
  set_text(win, id, text);
  send(win, Event::edit_text(id));
}

// Changes the text without an event or a usability check; it also bypasses set_title, so nothing
// is logged.
void ScriptedToolkit::set_text(Window win, int id, std::string_view text) {
  Node* w = node(win);
  if (!w || !w->controls.count(id)) {
    ADD_FAILURE() << "no control " << id << " in " << name_of(win);
    return;
  }
  node(w->controls[id])->ctl.text = std::string(text);
}

// The old field loses the focus before the new one gains it, and only edit fields are told: moving
// from edit field 5 to button 6 sends just edit_focus(5, false). Focusing the focused control
// again sends nothing.
void ScriptedToolkit::focus(Window win, int id) {
  Node* w = node(win);
  if (!w) return;
  const Control* c = control(win, id);
  expect_usable(*this, win, id, c && c->enabled, c && c->visible, c != nullptr);
  const int old = w->focused;
  if (old == id) return;
  w->focused = id;
  const Control* previous = control(win, old);
  if (old != 0 && previous && previous->kind == ControlKind::edit_field)
    send(win, Event::edit_focus(old, false));
  if (c && c->kind == ControlKind::edit_field) send(win, Event::edit_focus(id, true));
}

// A negative index clears the selection and still sends list_select. The flags are changed
// directly, so unlike list_set_sel this adds no transcript line of its own.
void ScriptedToolkit::choose(Window win, int id, int index) {
  const Control* c = control(win, id);
  expect_usable(*this, win, id, c && c->enabled, c && c->visible, c != nullptr);
  if (!c) return;
  Control* list = control(node(win)->controls[id]);
  if (index >= static_cast<int>(list->items.size())) {
    ADD_FAILURE() << "list " << name_of(win) << ":" << id << " has no line " << index;
    return;
  }
  std::fill(list->selected.begin(), list->selected.end(), false);
  if (index >= 0) list->selected[index] = true;
  send(win, Event::list_select(id));
}

// Leaves the bar's own position alone; the handler has to call set_scroll_pos to move it.
void ScriptedToolkit::scroll(Window win, int id, ScrollAction action, int thumb_pos) {
  const Control* c = control(win, id);
  expect_usable(*this, win, id, c && c->enabled, c && c->visible, c != nullptr);
  send(win, Event::scroll(id, action, thumb_pos));
}

void ScriptedToolkit::mouse(Window win, EventKind kind, int h, int v) {
  send(win, Event::mouse_at(kind, h, v));
}

// Commands go to the task window, whichever other windows are open.
void ScriptedToolkit::command(int id) { send(task_, Event::command(id)); }

void ScriptedToolkit::start(const AppConfig& config, EventHandler task_handler) {
  // config_ and task_ are set before create is sent, because the handler may ask for the task
  // window's title.
  config_ = config;
  task_ = make_window(nullptr, Window::none, std::move(task_handler));
  say("start(" + quote_text(config.taskwin_title) + ")");
  send(task_, Event::of(EventKind::create));
}

void ScriptedToolkit::update(Window win) { send(win, Event::of(EventKind::update)); }

// ---- Looking at state ----------------------------------------------------

bool ScriptedToolkit::is_open(Window win) const {
  const Node* n = node(win);
  return n && n->open;
}

std::vector<Window> ScriptedToolkit::find_all(int res_id) const {
  std::vector<Window> out;
  for (const auto& [handle, n] : nodes_)
    if (!n->is_control && n->open && n->res && n->res->id == res_id) out.push_back(n->handle);
  return out;
}

Window ScriptedToolkit::find(int res_id) const {
  const std::vector<Window> all = find_all(res_id);
  return all.empty() ? Window::none : all.back();
}

std::string ScriptedToolkit::text(Window win, int id) const {
  const Control* c = control(win, id);
  return c ? c->text : std::string();
}

bool ScriptedToolkit::enabled(Window win, int id) const {
  const Control* c = control(win, id);
  return c && c->enabled;
}

bool ScriptedToolkit::visible(Window win, int id) const {
  const Control* c = control(win, id);
  return c && c->visible;
}

std::vector<std::string> ScriptedToolkit::lines(Window win, int id) const {
  const Control* c = control(win, id);
  return c ? c->items : std::vector<std::string>{};
}

int ScriptedToolkit::selection(Window win, int id) const {
  const Control* c = control(win, id);
  if (!c) return -1;
  for (std::size_t i = 0; i < c->selected.size(); ++i)
    if (c->selected[i]) return static_cast<int>(i);
  return -1;
}

std::pair<int, int> ScriptedToolkit::scroll_range(Window win, int id) const {
  const Control* c = control(win, id);
  return c ? std::pair{c->low, c->high} : std::pair{0, 0};
}

int ScriptedToolkit::scroll_pos(Window win, int id) const {
  const Control* c = control(win, id);
  return c ? c->pos : 0;
}

std::string ScriptedToolkit::menu_text(int item) const {
  auto it = menu_text_.find(item);
  return it == menu_text_.end() ? std::string() : it->second;
}

// Items that menu_enable never touched count as enabled.
bool ScriptedToolkit::menu_enabled(int item) const {
  auto it = menu_enabled_.find(item);
  return it == menu_enabled_.end() || it->second;
}

const Raster& ScriptedToolkit::raster(Window win) const {
  // Static, so that the reference returned for an unknown handle stays valid.
  static const Raster kEmpty;
  const Node* n = node(win);
  return n ? n->raster : kEmpty;
}

Raster& ScriptedToolkit::raster_of(Window win) {
  static Raster scratch;
  Node* n = node(win);
  if (!n) {
    // Emptied on each use, so what one caller leaves in it does not reach the next.
    scratch = Raster();
    return scratch;
  }
  return n->raster;
}

// ---- Toolkit: start, windows ---------------------------------------------

const ResourceDef* ScriptedToolkit::resource(int res_id) const {
  // Test resources come first and so hide whatever find_resource would return for the same id.
  for (const ResourceDef* r : test_resources_)
    if (r->id == res_id) return r;
  return find_resource(res_id);
}

// There is no event loop: run returns as soon as create has been handled, and the test sends later
// events itself.
int ScriptedToolkit::run(const AppConfig& config, EventHandler task_handler) {
  start(config, std::move(task_handler));
  return 0;
}

void ScriptedToolkit::quit_ok() { say("quit_ok()"); }

// Plays a modal dialog from start to end before returning: create event, then the queued driver
// acting as the user, then closing. The driver is found by resource id, so it must be queued
// before the code under test opens the dialog.
void ScriptedToolkit::create_res_dialog(int res_id, EventHandler handler) {
  const ResourceDef* res = resource(res_id);
  if (!res) {
    ADD_FAILURE() << "no resource " << res_id;
    return;
  }
  const Window dlg = make_window(res, task_, std::move(handler));
  say("create_res_dialog(" + std::string(res->name) + ")");
  send(dlg, Event::of(EventKind::create));
  // A dialog that closes itself during create uses no driver, and one queued for it stays in
  // pending_answers.
  if (!is_open(dlg)) return;
  auto it = drivers_.find(res_id);
  if (it == drivers_.end() || it->second.empty()) {
    ADD_FAILURE() << "no driver queued for modal dialog " << res->name;
  } else {
    // Taken off the queue before it runs, so that opening the same dialog from inside the driver
    // gets the next one.
    DialogDriver driver = std::move(it->second.front());
    it->second.pop_front();
    driver(*this, dlg);
  }
  // A driver may leave the dialog open; closing it here still gives the handler its destroy event.
  if (is_open(dlg)) close_window(dlg);
}

Window ScriptedToolkit::create_res_window(int res_id, Window parent, EventHandler handler) {
  const ResourceDef* res = resource(res_id);
  if (!res) {
    ADD_FAILURE() << "no resource " << res_id;
    return Window::none;
  }
  const Window win = make_window(res, parent, std::move(handler));
  say("create_res_window(" + std::string(res->name) + ")");
  send(win, Event::of(EventKind::create));
  return win;
}

void ScriptedToolkit::close_window(Window win) {
  Node* n = node(win);
  // A second close does nothing, so destroy is not sent again to a closed window.
  if (!n || !n->open || n->is_control) return;
  say("close_window(" + n->name + ")");
  send(win, Event::of(EventKind::destroy));
  n = node(win);
  n->open = false;
  // Otherwise send would go on redirecting mouse events to a closed window and drop them.
  if (trapped_ == win) trapped_ = Window::none;
  // Modeless children of a closing task window close with it.
  if (win == task_)
    for (auto& [handle, child] : nodes_)
      if (!child->is_control && child->open && child->parent == win) close_window(child->handle);
}

void ScriptedToolkit::raise_window(Window win) { say("raise_window(" + name_of(win) + ")"); }

Window ScriptedToolkit::get_ctl_window(Window win, int id) {
  Node* n = node(win);
  if (!n) return Window::none;
  auto it = n->controls.find(id);
  return it == n->controls.end() ? Window::none : it->second;
}

void ScriptedToolkit::invalidate(Window win) { say("invalidate(" + name_of(win) + ")"); }

// ---- Toolkit: controls and lists -----------------------------------------

void ScriptedToolkit::show_window(Window win, bool visible) {
  say("show(" + name_of(win) + "," + (visible ? "1" : "0") + ")");
  // Only controls keep a visible flag; for a window the call is just logged.
  if (Control* c = control(win)) c->visible = visible;
}

void ScriptedToolkit::enable_window(Window win, bool enabled) {
  say("enable(" + name_of(win) + "," + (enabled ? "1" : "0") + ")");
  if (Control* c = control(win)) c->enabled = enabled;
}

// A window's title comes from the first of these that applies: one given by set_title, the
// configured title for the task window, the resource's caption.
std::string ScriptedToolkit::get_title(Window win) {
  const Node* n = node(win);
  if (!n) return {};
  std::string t;
  if (n->is_control) {
    t = n->ctl.text;
  } else if (n->caption) {
    t = *n->caption;
  } else if (win == task_) {
    t = config_.taskwin_title;
  } else if (n->res) {
    t = n->res->caption;
  }
  // At most 79 characters come back, so a text of 100 loses its last 21; the stored text stays
  // whole, and for a control text() returns all of it.
  return t.substr(0, 79);
}

void ScriptedToolkit::set_title(Window win, std::string_view text) {
  say("set_title(" + name_of(win) + "," + quote_text(text) + ")");
  if (Control* c = control(win)) {
    c->text = std::string(text);
  } else if (Node* n = node(win)) {
    n->caption = std::string(text);
  }
}

void ScriptedToolkit::list_suspend(Window list) { say("list_suspend(" + name_of(list) + ")"); }
void ScriptedToolkit::list_resume(Window list) { say("list_resume(" + name_of(list) + ")"); }

void ScriptedToolkit::list_clear(Window list) {
  say("list_clear(" + name_of(list) + ")");
  if (Control* c = control(list)) {
    c->items.clear();
    c->selected.clear();
  }
}

void ScriptedToolkit::list_add(Window list, int index, std::string_view text) {
  say("list_add(" + name_of(list) + "," + std::to_string(index) + "," + quote_text(text) + ")");
  Control* c = control(list);
  if (!c) return;
  const int size = static_cast<int>(c->items.size());
  // With two lines, index 1 inserts between them, while -1 or 5 appends.
  const int at = index < 0 || index > size ? size : index;
  c->items.insert(c->items.begin() + at, std::string(text));
  // The flag goes in at the same place, so a selected line below stays selected after moving down.
  c->selected.insert(c->selected.begin() + at, false);
}

void ScriptedToolkit::list_delete(Window list, int index) {
  say("list_delete(" + name_of(list) + "," + std::to_string(index) + ")");
  Control* c = control(list);
  // A bad index is logged but changes nothing. After a valid one, no other line is selected in
  // place of the deleted one.
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
  c->items.erase(c->items.begin() + index);
  c->selected.erase(c->selected.begin() + index);
}

void ScriptedToolkit::list_set_sel(Window list, int index, bool selected) {
  say("list_set_sel(" + name_of(list) + "," + std::to_string(index) + "," + (selected ? "1" : "0") +
      ")");
  Control* c = control(list);
  if (!c) return;
  // A negative index sets every line alike, which can leave several selected at once.
  if (index < 0) {
    std::fill(c->selected.begin(), c->selected.end(), selected);
    return;
  }
  if (index >= static_cast<int>(c->items.size())) return;
  // One line at a time is selected, in list boxes as in drop-down lists.
  if (selected) std::fill(c->selected.begin(), c->selected.end(), false);
  c->selected[index] = selected;
}

int ScriptedToolkit::list_get_sel_index(Window list) {
  const Node* n = node(list);
  return n && n->is_control ? selection(n->parent, n->id) : -1;
}

int ScriptedToolkit::list_count_all(Window list) {
  const Control* c = control(list);
  return c ? static_cast<int>(c->items.size()) : 0;
}

std::vector<std::string> ScriptedToolkit::list_get_sel(Window list) {
  std::vector<std::string> out;
  if (const Control* c = control(list))
    for (std::size_t i = 0; i < c->items.size(); ++i)
      if (c->selected[i]) out.push_back(c->items[i]);
  return out;
}

void ScriptedToolkit::select_item_text(Window edit) {
  say("select_item_text(" + name_of(edit) + ")");
}

void ScriptedToolkit::set_scroll_range(Window bar, int low, int high) {
  say("set_scroll_range(" + name_of(bar) + "," + std::to_string(low) + "," + std::to_string(high) +
      ")");
  if (Control* c = control(bar)) {
    c->low = low;
    c->high = high;
  }
}

void ScriptedToolkit::set_scroll_pos(Window bar, int pos) {
  say("set_scroll_pos(" + name_of(bar) + "," + std::to_string(pos) + ")");
  if (Control* c = control(bar)) c->pos = pos;
}

// ---- Toolkit: drawing ----------------------------------------------------

Rect ScriptedToolkit::get_client_rect(Window win) {
  // The size is the raster's, so it follows resize; controls, the task window and unknown handles
  // give an empty rectangle.
  const Raster& r = raster_of(win);
  return {0, 0, r.width(), r.height()};
}

DrawTools ScriptedToolkit::get_normal_ctools() { return kNormalTools; }

void ScriptedToolkit::set_draw_ctools(Window win, const DrawTools& tools) {
  say_draw(win, "set_draw_ctools(" + name_of(win) + ",pen=" + pen_text(tools.pen) +
                    ",brush=" + brush_text(tools.brush) + ",mode=" + mode_text(tools.mode) + ")");
  if (Node* n = node(win)) n->tools = tools;
}

void ScriptedToolkit::set_cpen(Window win, const Pen& pen) {
  say_draw(win, "set_cpen(" + name_of(win) + "," + pen_text(pen) + ")");
  if (Node* n = node(win)) n->tools.pen = pen;
}

void ScriptedToolkit::set_std_cpen(Window win, StdPen pen) {
  // Indexed by the enum's value, so the names must stay in its order.
  static const char* const kNames[] = {"black", "white", "hollow"};
  say_draw(win, "set_std_cpen(" + name_of(win) + "," + kNames[static_cast<int>(pen)] + ")");
  Node* n = node(win);
  if (!n) return;
  switch (pen) {
    case StdPen::black:
      n->tools.pen = Pen{1, Pattern::solid, LineStyle::solid, kBlack};
      break;
    case StdPen::white:
      n->tools.pen = Pen{1, Pattern::solid, LineStyle::solid, kWhite};
      break;
    case StdPen::hollow:
      // Only the pattern changes; width, style and colour survive, whereas black and white replace
      // the whole pen.
      n->tools.pen.pattern = Pattern::hollow;
      break;
  }
}

void ScriptedToolkit::set_std_cbrush(Window win, StdBrush brush) {
  static const char* const kNames[] = {"white", "hollow", "black"};
  say_draw(win, "set_std_cbrush(" + name_of(win) + "," + kNames[static_cast<int>(brush)] + ")");
  Node* n = node(win);
  if (!n) return;
  switch (brush) {
    case StdBrush::white:
      n->tools.brush = Brush{Pattern::solid, kWhite};
      break;
    case StdBrush::black:
      n->tools.brush = Brush{Pattern::solid, kBlack};
      break;
    case StdBrush::hollow:
      n->tools.brush.pattern = Pattern::hollow;
      break;
  }
}

void ScriptedToolkit::set_draw_mode(Window win, DrawMode mode) {
  say_draw(win, "set_draw_mode(" + name_of(win) + "," + mode_text(mode) + ")");
  if (Node* n = node(win)) n->tools.mode = mode;
}

void ScriptedToolkit::move_to(Window win, Point p) {
  say_draw(win, "move_to(" + name_of(win) + "," + point_text(p) + ")");
  if (Node* n = node(win)) n->pen_pos = p;
}

void ScriptedToolkit::draw_line(Window win, Point p) {
  Node* n = node(win);
  const Point from = n ? n->pen_pos : Point{};
  say_draw(win, "draw_line(" + name_of(win) + "," + point_text(from) + "->" + point_text(p) + ")");
  if (!n) return;
  n->raster.line(from, p, n->tools.pen, n->tools.mode);
  // The pen moves to the end of the line, so successive calls join up: after move_to (0,0), lines
  // to (5,0) and (5,5) are logged as (0,0)->(5,0) and (5,0)->(5,5).
  n->pen_pos = p;
}

void ScriptedToolkit::draw_rect(Window win, const Rect& r) {
  say_draw(win, "draw_rect(" + name_of(win) + "," + rect_text(r) + ")");
  if (Node* n = node(win)) n->raster.rect(r, n->tools.pen, n->tools.brush, n->tools.mode);
}

void ScriptedToolkit::draw_oval(Window win, const Rect& r) {
  say_draw(win, "draw_oval(" + name_of(win) + "," + rect_text(r) + ")");
  if (Node* n = node(win)) n->raster.oval(r, n->tools.pen, n->tools.brush, n->tools.mode);
}

void ScriptedToolkit::draw_image(Window win, Point at, int width, int height,
                                 std::span<const Color> pixels) {
  say_draw(win, "draw_image(" + name_of(win) + ",(" + std::to_string(at.h) + "," +
                    std::to_string(at.v) + ")," + std::to_string(width) + "x" +
                    std::to_string(height) + ")");
  // Copied as given: the pen, brush and draw mode play no part.
  if (Node* n = node(win)) n->raster.image(at, width, height, pixels);
}

void ScriptedToolkit::set_resizable(Window win, int min_width, int min_height) {
  say("set_resizable(" + name_of(win) + "," + std::to_string(min_width) + "," +
      std::to_string(min_height) + ")");
  // Having a minimum size is what marks a window as resizable for resize().
  if (Node* n = node(win)) n->min_size = Point{min_width, min_height};
}

bool ScriptedToolkit::write_client_png(Window win, std::FILE* out) {
  say("write_client_png(" + name_of(win) + ")");
  return raster_of(win).write_ppm(out);
}

void ScriptedToolkit::resize(Window win, int width, int height) {
  Node* n = node(win);
  if (!n || !n->min_size) {
    ADD_FAILURE() << "resize of a window that is not resizable: " << name_of(win);
    return;
  }
  // Each side is held to its minimum on its own: 100 x 300 with a minimum of 200 x 150 gives 200 x
  // 300. The new raster is white, so the update event must redraw everything.
  n->raster = Raster(std::max(width, n->min_size->h), std::max(height, n->min_size->v));
  update(win);
}

void ScriptedToolkit::draw_text(Window win, int x, int y, std::string_view text) {
  // Text leaves no pixels; only the transcript shows it, and only while drawing is logged.
  say_draw(win, "draw_text(" + name_of(win) + "," + std::to_string(x) + "," + std::to_string(y) +
                    "," + quote_text(text) + ")");
}

// ---- Toolkit: mouse, menus -----------------------------------------------

void ScriptedToolkit::trap_mouse(Window win) {
  say("trap_mouse(" + name_of(win) + ")");
  trapped_ = win;
}

void ScriptedToolkit::release_mouse() {
  say("release_mouse()");
  trapped_ = Window::none;
}

void ScriptedToolkit::set_menu_text(Window win, int item, std::string_view text) {
  say("set_menu_text(" + name_of(win) + "," + std::to_string(item) + "," + quote_text(text) + ")");
  // Stored by item alone; win appears only in the log.
  menu_text_[item] = std::string(text);
}

void ScriptedToolkit::menu_enable(Window win, int item, bool enabled) {
  say("menu_enable(" + name_of(win) + "," + std::to_string(item) + "," + (enabled ? "1" : "0") +
      ")");
  menu_enabled_[item] = enabled;
}

// ---- Toolkit: files ------------------------------------------------------

std::string ScriptedToolkit::get_default_dir() { return current_dir_; }

bool ScriptedToolkit::chg_dir(const std::string& dir) {
  say("chg_dir(" + quote_text(dir) + ")");
  std::error_code ec;
  // Checks the directory without changing the process's own, so relative paths elsewhere in the
  // test are unaffected. A failed check leaves current_dir_ as it was.
  if (!std::filesystem::is_directory(dir, ec)) return false;
  current_dir_ = dir;
  return true;
}

namespace {
// Shared by both file dialogs. With no answer queued it reports a failure and acts as if the user
// had cancelled, so the caller can go on.
FileDialogResult answer_file_dialog(std::deque<ScriptedToolkit::FileAnswer>& queue,
                                    FileChoice& file_choice, const char* what) {
  if (queue.empty()) {
    ADD_FAILURE() << "no answer queued for the " << what << " file dialog";
    return FileDialogResult::cancelled;
  }
  const ScriptedToolkit::FileAnswer a = queue.front();
  queue.pop_front();
  // Any other result leaves the caller's choice as it was.
  if (a.result == FileDialogResult::chosen) {
    file_choice.dir = a.dir;
    file_choice.name = a.name;
    // An answer without a type keeps the one the caller had set.
    if (!a.type.empty()) file_choice.type = a.type;
  }
  return a.result;
}
}  // namespace

FileDialogResult ScriptedToolkit::open_file_dlg(FileChoice& file_choice, std::string_view prompt) {
  // Logged before the answer is applied, so dir and name are those the caller offered.
  say("open_file_dlg(" + quote_text(prompt) + ",dir=" + quote_text(file_choice.dir) +
      ",name=" + quote_text(file_choice.name) + ")");
  return answer_file_dialog(open_answers_, file_choice, "open");
}

FileDialogResult ScriptedToolkit::save_file_dlg(FileChoice& file_choice, std::string_view prompt) {
  say("save_file_dlg(" + quote_text(prompt) + ",dir=" + quote_text(file_choice.dir) +
      ",name=" + quote_text(file_choice.name) +
      (file_choice.type.empty() ? "" : ",type=" + quote_text(file_choice.type)) + ")");
  return answer_file_dialog(save_answers_, file_choice, "save");
}

// ---- Toolkit: messages, memory -------------------------------------------

void ScriptedToolkit::note(std::string_view text) { say("note(" + quote_text(text) + ")"); }
void ScriptedToolkit::error(std::string_view text) { say("error(" + quote_text(text) + ")"); }
void ScriptedToolkit::note_details(std::string_view text, std::string_view details) {
  say("note_details(" + quote_text(text) + "," + quote_text(details) + ")");
}

int ScriptedToolkit::ask(std::string_view button1, std::string_view button2,
                         std::optional<std::string_view> button3, std::string_view text) {
  say("ask(" + quote_text(button1) + "," + quote_text(button2) + "," +
      (button3 ? quote_text(*button3) : std::string("none")) + "," + quote_text(text) + ")");
  if (ask_answers_.empty()) {
    ADD_FAILURE() << "no answer queued for the question " << text;
    return 1;
  }
  const int answer = ask_answers_.front();
  ask_answers_.pop_front();
  return answer;
}

void ScriptedToolkit::fatal(std::string_view text) {
  say("fatal(" + quote_text(text) + ")");
  // Thrown so that the caller does not go on past a fatal error; the line above is already in the
  // transcript for a test that catches it.
  throw FatalError{std::string(text)};
}

void ScriptedToolkit::about_box() { say("about_box()"); }

void* ScriptedToolkit::mem_alloc(std::size_t size) {
  // After fail_alloc(2, 3), calls 1 to 3 succeed, 4 and 5 return null, and call 6 succeeds again.
  if (alloc_ok_before_fail_ > 0) {
    --alloc_ok_before_fail_;
  } else if (alloc_failures_ > 0) {
    --alloc_failures_;
    say("mem_alloc failed");
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failure, so at least one byte is asked for.
  return std::malloc(size == 0 ? 1 : size);
}

// Blocks come from malloc, so free must release them, and a null block is accepted.
void ScriptedToolkit::mem_free(void* block) { std::free(block); }

}  // namespace nevra
