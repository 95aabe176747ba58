// Driving the real Qt backend in a test. The tests run on Qt's offscreen
// platform unless QT_QPA_PLATFORM names another, so no display is needed.
//
// Modal dialogs (create_res_dialog, note, error, ask, the file dialogs and
// the about box) run their own event loop inside the call that opened
// them. A test therefore acts on them from a timer: when_modal() polls
// QApplication::activeModalWidget() until the one with the given object
// name is up, then calls the action. Arrange the next when_modal() before
// the action that opens that dialog: a click that opens a dialog returns
// only when the dialog has closed.
//
// Starting the whole program: run_app() runs run_nevra() (which shows the
// about box during the task window's create event) and returns when the
// task window has closed. A watchdog fails the test and closes every box,
// dialog and the task window if the test has not finished in time, so a
// test never hangs.
//
//   QtToolkit tk;
//   qt_test::when_modal("DLG_107", [&](QWidget* about) {   // the about box at start
//     qt_test::click(about, "DLG_107:2");                  // its OK button
//     qt_test::later([&] {                                 // the event loop runs again
//       EXPECT_EQ(tk.widget(tk.task_window())->windowTitle(), "NEVRA");
//       qt_test::choose_menu(tk, 1076);                    // Quit
//     });
//   });
//   EXPECT_EQ(qt_test::run_app(tk), 0);
//
// Object names: "TASK", the resource name ("DLG_101"), a control
// "DLG_101:9", its client area "DLG_101:client", a menu item "MENU:1069";
// boxes "note", "error", "ask" (its buttons "ask:0".."ask:2"), "fatal",
// "open_file_dlg", "save_file_dlg".
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <functional>

#include "qt/qt_toolkit.h"
#include "resources/resource.h"
#include "shell/application.h"

namespace nevra::qt_test {

// The one QApplication of the test program, made on first use and set up
// as the nevra program sets up its own.
inline QApplication& app() {
  static int argc = 1;
  static char name[] = "nevra_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);  // lives until the process ends
    configure_qt_application(*a);
    return a;
  }();
  return *instance;
}

// The object name the Qt backend gives resource `resource_id` ("DLG_101")
// and its control `control_id` ("DLG_101:9").
inline QString object_name(int resource_id) {
  const ResourceDef* resource = find_resource(resource_id);
  return resource ? QString::fromUtf8(resource->name) : QString::number(resource_id);
}
inline QString object_name(int resource_id, int control_id) {
  return object_name(resource_id) + ':' + QString::number(control_id);
}

// Runs `action` once the event loop is running again.
inline void later(std::function<void()> action) { QTimer::singleShot(0, &app(), action); }

// Calls `act` with the active modal widget named `name` ("" for any) as
// soon as it is up and active (so clicks move the focus as they would for
// the user); fails the test if none comes within `timeout_ms`.
inline void when_modal(const QString& name, std::function<void(QWidget*)> act,
                       int timeout_ms = 5000) {
  auto* timer = new QTimer(&app());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isActiveWindow() && (name.isEmpty() || modal->objectName() == name)) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    } else if (clock->elapsed() > timeout_ms) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal widget " << name.toStdString() << " came up; active: "
                    << (modal ? modal->objectName().toStdString() : std::string("none"));
    }
  });
  timer->start(10);
}

// The child of `root` with this object name; fails the test if there is none.
template <class W = QWidget>
W* child(QWidget* root, const QString& name) {
  W* found = root ? root->findChild<W*>(name) : nullptr;
  if (!found) ADD_FAILURE() << "no widget " << name.toStdString();
  return found;
}

// A left click in the middle of child `name` of `root`.
inline void click(QWidget* root, const QString& name) {
  if (QWidget* w = child(root, name)) QTest::mouseClick(w, Qt::LeftButton);
}

// Types `text` into child `name` of `root`, key by key.
inline void type(QWidget* root, const QString& name, const QString& text) {
  if (QWidget* w = child(root, name)) QTest::keyClicks(w, text);
}

// Where part `sub` (an arrow, a page area, the thumb) of horizontal scroll
// bar `bar` lies, in the bar's coordinates.
inline QRect scroll_bar_part(QScrollBar* bar, QStyle::SubControl sub) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = Qt::Horizontal;
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = option.sliderValue = bar->value();
  option.pageStep = bar->pageStep();
  option.singleStep = bar->singleStep();
  option.upsideDown = false;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, bar);
}

// The menu item `id` of the task window.
inline QAction* menu_item(QtToolkit& tk, int id) {
  QWidget* task = tk.widget(tk.task_window());
  return task ? task->findChild<QAction*>(QStringLiteral("MENU:%1").arg(id)) : nullptr;
}

// Chooses menu item `id` as the user would. Call it from later() or a
// when_modal() action: a command that opens a dialog returns when it closes.
inline void choose_menu(QtToolkit& tk, int id) {
  if (QAction* item = menu_item(tk, id))
    item->trigger();
  else
    ADD_FAILURE() << "no menu item " << id;
}

// After `timeout_ms`, fails the test and ends whatever is still running:
// answers boxes with their last button, closes dialogs, then the task window.
inline void start_watchdog(QtToolkit& tk, QObject* scope, int timeout_ms) {
  QTimer::singleShot(timeout_ms, scope, [&tk, scope] {
    ADD_FAILURE() << "the test did not finish in time";
    auto* sweeper = new QTimer(scope);
    QObject::connect(sweeper, &QTimer::timeout, sweeper, [&tk] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !box->buttons().isEmpty())
          box->buttons().last()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
          dialog->done(QDialog::Rejected);
      } else if (tk.task_window() != Window::none) {
        tk.close_window(tk.task_window());
      }
    });
    sweeper->start(50);
  });
}

// Runs the program on `tk` until its task window closes; returns run_nevra's
// status. A `file` is opened at start, as `nevra FILE` opens it.
inline int run_app(QtToolkit& tk, int timeout_ms = 20000, const std::string& file = {}) {
  app();
  QObject scope;  // ends the watchdog with this call
  start_watchdog(tk, &scope, timeout_ms);
  return run_nevra(tk, file);
}

}  // namespace nevra::qt_test
