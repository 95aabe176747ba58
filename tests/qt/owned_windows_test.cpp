// The windows opened from the menu belong to the task window: transient for
// it, so that a window manager keeps them above it when the task window or
// its menu is clicked or a box opens, and left where the user put them.
#include <gtest/gtest.h>

#include <QWindow>
#include <map>

#include "qt/qt_test_support.h"
#include "resources/dlg_105_106_control_surface.h"
#include "resources/dlg_107_about.h"
#include "resources/menu_bar.h"

namespace nevra::qt_test {
namespace {

QWidget* top_level(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

TEST(OwnedWindowsTest, StayAboveTheTaskWindowWhereTheUserPutThem) {
  struct Opened {
    int command;
    const char* name;
  };
  const Opened windows[] = {{kCmdInputMfs, "WIN_501"},
                            {kCmdOutputMfs, "WIN_502"},
                            {kCmdEvaluator, "WIN_503"},
                            {kCmdControlSurface, "WIN_504"}};
  QtToolkit tk;
  std::map<QString, QPoint> placed;
  bool checked = false;
  when_modal(object_name(kAboutDlgId), [&](QWidget* about) {
    click(about, object_name(kAboutDlgId, kAboutOk));
    later([&] {
      when_modal(object_name(kSurfaceAxesDialogId), [](QWidget* axes) {
        click(axes, object_name(kSurfaceAxesDialogId, surface_axes::kOk));
      });
      for (const Opened& w : windows) choose_menu(tk, w.command);
      QWidget* task = tk.widget(tk.task_window());
      int k = 0;
      for (const Opened& w : windows) {
        QWidget* win = top_level(w.name);
        ASSERT_NE(win, nullptr) << w.name;
        ASSERT_NE(win->windowHandle(), nullptr) << w.name;
        EXPECT_EQ(win->windowHandle()->transientParent(), task->windowHandle()) << w.name;
        win->move(40 + 30 * k, 60 + 20 * k);  // as the user drags it
        placed[w.name] = win->pos();
        ++k;
      }
      // A box over everything, then a click on the task window.
      when_modal("note",
                 [](QWidget* box) { static_cast<QMessageBox*>(box)->buttons().first()->click(); });
      tk.note("A box over the windows");
      task->activateWindow();
      task->raise();
      later([&, task] {
        for (const Opened& w : windows) {
          QWidget* win = top_level(w.name);
          ASSERT_NE(win, nullptr) << w.name << " is gone";
          EXPECT_EQ(win->pos(), placed[w.name]) << w.name;
          EXPECT_EQ(win->windowHandle()->transientParent(), task->windowHandle()) << w.name;
        }
        checked = true;
        choose_menu(tk, kCmdQuit);
      });
    });
  });
  EXPECT_EQ(run_app(tk, 20000, std::string(NEVRA_SOURCE_DIR) + "/examples/room_fan.nvb"), 0);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace nevra::qt_test
