// The Qt windows behind the toolkit's task window, dialogs and windows.
// Their close boxes ask the program (through a callback) instead of
// closing: the program closes them with close_window().
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QWidget>
#include <functional>

class QCloseEvent;

namespace nevra {

// A modal resource dialog. The close box and the Escape key both report
// a close request.
class ResDialog : public QDialog {
 public:
  explicit ResDialog(QWidget* parent) : QDialog(parent) {}
  std::function<void()> on_close;

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// A modeless resource window, a top-level window owned by the task window.
class ResWindow : public QWidget {
 public:
  explicit ResWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}
  std::function<void()> on_close;
  std::function<void()> on_resize;  // after the window took a new size

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The task window with the menu bar.
class TaskWindow : public QMainWindow {
 public:
  TaskWindow() = default;
  std::function<void()> on_close;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// Reports the keyboard focus entering or leaving a widget when the user
// moved it (mouse, Tab, shortcut). Focus changes made by the program and
// those caused by another window becoming active (a message box opening)
// are not reported: a field that checks its value when it loses the focus
// would otherwise check it again for every box it shows.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(QWidget* watched, std::function<void(bool gained)> on_change);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(bool)> on_change_;
};

// Watches the mouse buttons on a list box's lines and empty area, so that
// a click which changes no selection (on the selected line, or in an empty
// list) can still be reported.
class ListClickWatcher : public QObject {
 public:
  ListClickWatcher(QWidget* viewport, std::function<void()> on_press,
                   std::function<void()> on_release);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> on_press_, on_release_;
};

// Catches the application-wide quit request (QEvent::Quit) and hands it to
// a callback that answers whether the application may quit.
class QuitFilter : public QObject {
 public:
  explicit QuitFilter(std::function<bool()> may_quit) : may_quit_(std::move(may_quit)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> may_quit_;
};

}  // namespace nevra
