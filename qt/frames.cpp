/*
 * Passes close, resize, focus, mouse and quit events on to callbacks instead of letting Qt act on
 * them alone. Close requests are refused first and then reported, so a window stays open until the
 * program closes it. The watchers are event filters that observe and let the event continue, while
 * the quit filter consumes its event.
 */
#include "qt/frames.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>

namespace nevra {
namespace {

void ask_instead_of_closing(QCloseEvent* event, const std::function<void()>& on_close) {
  event->ignore();
  if (on_close) on_close();
}

bool is_user_focus_change(Qt::FocusReason reason) {
  return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
         reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

// QDialog turns Escape into reject(); without a call to the base version the dialog stays open and
// modal.
void ResDialog::reject() {
  if (on_close) on_close();
}

void ResDialog::closeEvent(QCloseEvent* event) { ask_instead_of_closing(event, on_close); }
void ResWindow::closeEvent(QCloseEvent* event) { ask_instead_of_closing(event, on_close); }
void ResWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (on_resize) on_resize();
}
void TaskWindow::closeEvent(QCloseEvent* event) { ask_instead_of_closing(event, on_close); }

// The watched widget becomes the parent, so Qt deletes the watcher along with it.
FocusWatcher::FocusWatcher(QWidget* watched, std::function<void(bool gained)> on_change)
    : QObject(watched), on_change_(std::move(on_change)) {
  watched->installEventFilter(this);
}

bool FocusWatcher::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (is_user_focus_change(static_cast<QFocusEvent*>(event)->reason()))
      on_change_(event->type() == QEvent::FocusIn);
  }
  return false;
}

ListClickWatcher::ListClickWatcher(QWidget* viewport, std::function<void()> on_press,
                                   std::function<void()> on_release)
    : QObject(viewport), on_press_(std::move(on_press)), on_release_(std::move(on_release)) {
  viewport->installEventFilter(this);
}

bool ListClickWatcher::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) on_press_();
  if (event->type() == QEvent::MouseButtonRelease) on_release_();
  return false;
}

bool QuitFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit) return false;
  // The answer travels back to whoever sent the quit event in its accepted flag.
  event->setAccepted(may_quit_());
  return true;  // the toolkit ends the event loop itself once the quit is accepted
}

}  // namespace nevra
