// The task window, the resource dialogs and windows, and the handle table.
#include "qt/qt_toolkit.h"

#include <QApplication>
#include <QMenuBar>
#include <QSessionManager>
#include <QStyleFactory>
#include <QTimer>

#include "qt/client_area.h"
#include "qt/fatal_messages.h"
#include "qt/frames.h"
#include "qt/qt_text.h"

namespace nevra {
namespace {

constexpr int kPixelsPerUnit = 2;
const QSize kTaskWindowSize(640, 480);

QSize pixel_size(int width, int height) {
  return QSize(width * kPixelsPerUnit, height * kPixelsPerUnit);
}

}  // namespace

void configure_qt_application(QApplication& app) {
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setQuitOnLastWindowClosed(false);
}

QtToolkit::QtToolkit() { set_fatal_box_toolkit(this); }

QtToolkit::~QtToolkit() {
  leave_fatal_box_toolkit(this);
  // Windows still open (a test that did not close them) go without
  // events: their handlers may already be gone.
  for (auto& [handle, n] : nodes_)
    if (n.kind == NodeKind::dialog || n.kind == NodeKind::window) delete n.widget.data();
}

// ---- The handle table ----

QtToolkit::Node* QtToolkit::node(Window win) {
  auto it = nodes_.find(static_cast<int>(win));
  return it == nodes_.end() ? nullptr : &it->second;
}

const QtToolkit::Node* QtToolkit::node(Window win) const {
  auto it = nodes_.find(static_cast<int>(win));
  return it == nodes_.end() ? nullptr : &it->second;
}

Window QtToolkit::add_node(Node n) {
  const int handle = next_handle_++;
  nodes_.emplace(handle, std::move(n));
  return static_cast<Window>(handle);
}

void QtToolkit::deliver(Window win, const Event& event) {
  const Node* n = node(win);
  if (!n || n->closing || !n->handler) return;
  EventHandler handler = n->handler;  // the handler may close the window
  handler(win, event);
}

QWidget* QtToolkit::widget(Window win) const {
  const Node* n = node(win);
  return n ? n->widget.data() : nullptr;
}

QImage QtToolkit::client_image(Window win) const {
  const Node* n = node(win);
  return n && n->client ? n->client->image() : QImage();
}

Window QtToolkit::find(int res_id) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
    const Node& n = it->second;
    if (n.res && n.res->id == res_id && !n.closing && n.kind != NodeKind::control)
      return static_cast<Window>(it->first);
  }
  return Window::none;
}

ClientArea* QtToolkit::client(Window win) {
  Node* n = node(win);
  return n ? n->client : nullptr;
}

// ---- Start and quit ----

int QtToolkit::run(const AppConfig& config, EventHandler task_handler) {
  config_ = config;
  QApplication::setQuitOnLastWindowClosed(false);
  task_widget_ = std::make_unique<TaskWindow>();
  TaskWindow& window = *task_widget_;
  window.setObjectName(QStringLiteral("TASK"));
  window.setWindowTitle(to_qstring(config.taskwin_title));
  window.setCentralWidget(new QWidget(&window));
  window.resize(kTaskWindowSize);

  Node n;
  n.kind = NodeKind::task;
  n.widget = &window;
  n.handler = std::move(task_handler);
  task_ = add_node(std::move(n));
  const Window task = task_;
  build_menu_bar(window, task);
  window.on_close = [this, task] { deliver(task, Event::of(EventKind::close)); };

  quit_filter_ = std::make_unique<QuitFilter>([this] { return answer_quit_request(); });
  qApp->installEventFilter(quit_filter_.get());
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                   [this](QSessionManager& manager) {
                     if (!answer_quit_request()) manager.cancel();
                   });

  window.show();
  deliver(task, Event::of(EventKind::create));
  if (node(task)) QApplication::exec();
  close_window(task);  // the loop may also have ended without it

  qApp->removeEventFilter(quit_filter_.get());
  quit_filter_.reset();
  menu_items_.clear();
  task_widget_.reset();
  task_ = Window::none;
  return 0;
}

// The environment asks to quit: the task window is asked first; once it
// has accepted, it is told to quit, which closes it.
bool QtToolkit::answer_quit_request() {
  const Window task = task_;
  if (!node(task)) return true;
  quit_accepted_ = false;
  deliver(task, Event::quit(true));
  if (!quit_accepted_) return false;
  deliver(task, Event::quit(false));
  close_window(task);  // in case the handler left it open
  return true;
}

void QtToolkit::build_menu_bar(TaskWindow& window, Window task) {
  menu_items_.clear();
  for (const MenuDef& menu_def : menu_bar()) {
    QMenu* menu = window.menuBar()->addMenu(to_qstring(menu_def.title));
    for (const MenuItemDef& item : menu_def.items) {
      if (item.id == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(to_qstring(item.text));
      action->setObjectName(QStringLiteral("MENU:%1").arg(item.id));
      if (item.shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        // The shortcuts also work while a modeless window has the focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
      }
      const int id = item.id;
      QObject::connect(action, &QAction::triggered, &window, [this, task, id] {
        Event e = Event::command(id);
        const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        e.cmd.shift = mods.testFlag(Qt::ShiftModifier);
        e.cmd.control = mods.testFlag(Qt::ControlModifier);
        deliver(task, e);
      });
      menu_items_[id] = action;
    }
  }
}

// ---- Dialogs and windows ----

// A box or dialog stands over the running modal dialog, else over the task
// window; never over a modeless window, which the program may close (and
// delete) while the box is open.
QWidget* QtToolkit::dialog_parent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return task_widget_.get();
}

void QtToolkit::place(QWidget* frame, const ResourceDef& res) {
  QPoint origin(0, 0);
  if (task_widget_) origin = task_widget_->centralWidget()->mapToGlobal(QPoint(0, 0));
  frame->move(origin + QPoint(res.x * kPixelsPerUnit, res.y * kPixelsPerUnit));
}

Window QtToolkit::build_frame(NodeKind kind, QWidget* frame, const ResourceDef& res, Window owner,
                              EventHandler handler) {
  const QSize size = pixel_size(res.width, res.height);
  frame->setObjectName(QString::fromLatin1(res.name));
  frame->setWindowTitle(to_qstring(res.caption));
  frame->setFont(font2());
  frame->setFixedSize(size);
  auto* area = new ClientArea(size, frame);
  area->setObjectName(QString::fromLatin1(res.name) + QStringLiteral(":client"));

  Node n;
  n.kind = kind;
  n.widget = frame;
  n.client = area;
  n.res = &res;
  n.owner = owner;
  n.handler = std::move(handler);
  const Window win = add_node(std::move(n));

  area->set_mouse_sink([this, win](const Event& e) { deliver(win, e); });
  area->set_first_show([this, win] { post_update(win); });
  for (const ControlDef& def : res.controls) make_control(win, res, def, area);
  place(frame, res);
  return win;
}

void QtToolkit::create_res_dialog(int res_id, EventHandler handler) {
  if (const ResourceDef* res = find_resource(res_id)) run_dialog(*res, std::move(handler));
}

void QtToolkit::run_dialog(const ResourceDef& res, EventHandler handler) {
  QPointer<ResDialog> dialog = new ResDialog(dialog_parent());
  // Modal from the start, so that showing it before exec() changes nothing.
  dialog->setWindowModality(Qt::ApplicationModal);
  const Window win = build_frame(NodeKind::dialog, dialog, res, task_, std::move(handler));
  dialog->on_close = [this, win] { deliver(win, Event::of(EventKind::close)); };
  {
    const ModalScope scope(*this);
    deliver(win, Event::of(EventKind::create));
    if (node(win)) dialog->exec();
  }
  close_window(win);  // exec() may have ended without it (the application quit)
  delete dialog.data();
}

Window QtToolkit::create_res_window(int res_id, Window parent, EventHandler handler) {
  const ResourceDef* res = find_resource(res_id);
  return res ? open_window(*res, parent, std::move(handler)) : Window::none;
}

Window QtToolkit::open_window(const ResourceDef& res, Window parent, EventHandler handler) {
  QWidget* owner = widget(parent);
  auto* frame = new ResWindow(owner ? owner->window() : nullptr);
  const Window win = build_frame(NodeKind::window, frame, res, parent, std::move(handler));
  frame->on_close = [this, win] { deliver(win, Event::of(EventKind::close)); };
  deliver(win, Event::of(EventKind::create));
  if (!node(win)) return Window::none;  // closed by its own create handler
  frame->show();
  return win;
}

void QtToolkit::close_children(Window win) {
  std::vector<Window> children;
  for (const auto& [handle, n] : nodes_)
    if (n.owner == win && n.kind != NodeKind::control)
      children.push_back(static_cast<Window>(handle));
  // Newest first: a dialog opened from a window closes before that window.
  for (auto it = children.rbegin(); it != children.rend(); ++it) close_window(*it);
}

QtToolkit::ModalScope::ModalScope(QtToolkit& tk) : tk_(tk) { ++tk_.modal_depth_; }

QtToolkit::ModalScope::~ModalScope() {
  if (--tk_.modal_depth_ > 0 || !tk_.task_close_pending_ || !tk_.task_widget_) return;
  // The handler that ran the modal loop finishes first; then the task window closes.
  QtToolkit& tk = tk_;
  QTimer::singleShot(0, tk.task_widget_.get(), [&tk] {
    tk.task_close_pending_ = false;
    tk.close_window(tk.task_);
  });
}

void QtToolkit::close_window(Window win) {
  Node* n = node(win);
  if (!n || n->closing || n->kind == NodeKind::control) return;
  close_children(win);
  if (win == task_ && modal_depth_ > 0) {
    // A handler is waiting in a modal loop (a box the environment's quit
    // interrupted): its dialogs are closed now, but the task window, whose
    // destroy event frees the knowledge base, outlives that handler.
    task_close_pending_ = true;
    return;
  }
  n = node(win);
  if (!n || n->closing) return;
  n->closing = true;
  if (n->handler) {
    EventHandler handler = n->handler;
    handler(win, Event::of(EventKind::destroy));
  }
  n = node(win);
  QPointer<QWidget> frame = n->widget;
  const NodeKind kind = n->kind;
  forget(win);
  if (!frame) return;
  if (QWidget::mouseGrabber() && frame->isAncestorOf(QWidget::mouseGrabber()))
    QWidget::mouseGrabber()->releaseMouse();
  switch (kind) {
    case NodeKind::dialog:
      static_cast<QDialog*>(frame.data())->done(QDialog::Accepted);  // run_dialog deletes it
      break;
    case NodeKind::window:
      frame->hide();
      frame->deleteLater();  // this may be one of its own events
      break;
    case NodeKind::task:
      frame->hide();
      QCoreApplication::exit(0);  // run() deletes it
      break;
    case NodeKind::control:
      break;
  }
}

// Drops a window and its controls from the table; their signals are
// blocked so a widget going away reports nothing.
void QtToolkit::forget(Window win) {
  Node* n = node(win);
  if (!n) return;
  for (Window ctl : n->controls) {
    if (Node* c = node(ctl); c && c->widget) c->widget->blockSignals(true);
    nodes_.erase(static_cast<int>(ctl));
  }
  nodes_.erase(static_cast<int>(win));
}

void QtToolkit::raise_window(Window win) {
  if (QWidget* w = widget(win)) {
    w->show();
    w->raise();
    w->activateWindow();
  }
}

Window QtToolkit::get_ctl_window(Window win, int id) {
  const Node* n = node(win);
  if (!n) return Window::none;
  for (Window ctl : n->controls)
    if (const Node* c = node(ctl); c && c->control->id == id) return ctl;
  return Window::none;
}

// Update events are posted, never sent from inside another handler: a
// handler runs to its end before the next event arrives. Requests made
// before the update is delivered are merged into one.
void QtToolkit::post_update(Window win) {
  Node* n = node(win);
  if (!n || !n->client || n->update_pending) return;
  n->update_pending = true;
  QTimer::singleShot(0, n->client, [this, win] {
    Node* target = node(win);
    if (!target) return;
    target->update_pending = false;
    deliver(win, Event::of(EventKind::update));
    if (ClientArea* area = client(win)) area->update();
  });
}

void QtToolkit::invalidate(Window win) { post_update(win); }

void QtToolkit::show_window(Window win, bool visible) {
  if (QWidget* w = widget(win)) w->setVisible(visible);
}

void QtToolkit::enable_window(Window win, bool enabled) {
  if (QWidget* w = widget(win)) w->setEnabled(enabled);
}

// ---- Menus ----

void QtToolkit::set_menu_text(Window win, int item, std::string_view text) {
  auto it = menu_items_.find(item);
  if (win == task_ && it != menu_items_.end()) it->second->setText(to_qstring(text));
}

void QtToolkit::menu_enable(Window win, int item, bool enabled) {
  auto it = menu_items_.find(item);
  if (win == task_ && it != menu_items_.end()) it->second->setEnabled(enabled);
}

}  // namespace nevra
