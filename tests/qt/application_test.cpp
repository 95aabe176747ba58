// The nevra program on the real Qt backend: start-up with the about box,
// the menu bar of the task window, and the ways it ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "qt/qt_test_support.h"
#include "qt/test_window.h"
#include "resources/dlg_107_about.h"

namespace nevra::qt_test {
namespace {

constexpr int kQuit = 1076;
constexpr int kTemplate = 1091;

// One menu, its items in order: "---" for a separator, otherwise the text
// and, after a tab, the shortcut.
struct MenuLines {
  QString title;
  QStringList items;
  friend bool operator==(const MenuLines&, const MenuLines&) = default;
};

std::ostream& operator<<(std::ostream& out, const MenuLines& m) {
  return out << m.title.toStdString() << ": " << m.items.join(" | ").toStdString();
}

std::vector<MenuLines> menu_lines(QtToolkit& tk) {
  std::vector<MenuLines> menus;
  auto* window = static_cast<QMainWindow*>(tk.widget(tk.task_window()));
  for (QAction* menu : window->menuBar()->actions()) {
    MenuLines lines{menu->text(), {}};
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) {
        lines.items << "---";
      } else {
        const QString key = item->shortcut().toString(QKeySequence::PortableText);
        lines.items << (key.isEmpty() ? item->text() : item->text() + "\t" + key);
      }
    }
    menus.push_back(lines);
  }
  return menus;
}

// The about box at start: shown over the task window, with the product
// and version, and closed by its OK button.
void close_about_box(std::function<void()> then) {
  when_modal(object_name(kAboutDlgId), [then](QWidget* about) {
    EXPECT_EQ(about->windowTitle(), "About NEVRA");
    EXPECT_EQ(child<QLabel>(about, object_name(kAboutDlgId, kAboutProduct))->text(), "NEVRA");
    EXPECT_EQ(child<QLabel>(about, object_name(kAboutDlgId, kAboutVersion))->text(),
              "Version 1.02");
    click(about, object_name(kAboutDlgId, kAboutOk));
    later(then);
  });
}

TEST(ApplicationTest, StartsWithTheAboutBoxAndTheMenuBarOfTheTable) {
  QtToolkit tk;
  bool checked = false;
  close_about_box([&] {
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the about box is gone
    QWidget* task = tk.widget(tk.task_window());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->objectName(), "TASK");
    EXPECT_EQ(task->windowTitle(), "NEVRA");
    EXPECT_TRUE(task->isVisible());
    const std::vector<MenuLines> expected = {
        {"&File",
         {"&New\tAlt+N", "&Open ...\tAlt+O", "Sa&ve\tCtrl+S", "&Save As ...\tAlt+S", "&Export ...",
          "&Close\tAlt+W", "---", "Crea&te Text File ...\tAlt+T", "---", "&Quit\tAlt+Q", "---",
          "About NEVRA ..."}},
        {"&Edit",
         {"&Undo\tCtrl+Z", "Re&do\tCtrl+Shift+Z", "---", "Cr&isp Inputs ...",
          "Input Membership Functions ...", "---", "Crisp &Outputs ...",
          "Output Membership Functions ...", "---", "&Rules ..."}},
        {"E&valuate",
         {"&Fuzzy Logic Evaluator ...", "&Control Surface ...", "Control Surface &2-D ...",
          "Fidelity &Report ...", "&Simulate..."}},
        {"&Generate Code", {"VARDA ...", "TOLMA ...", "SERIN ...", "KADEX ...", "ANSI C ...", "-"}},
    };
    EXPECT_EQ(menu_lines(tk), expected);
    EXPECT_FALSE(menu_item(tk, kTemplate)->isEnabled());
    EXPECT_TRUE(menu_item(tk, kQuit)->isEnabled());
    checked = true;
    choose_menu(tk, kQuit);
  });
  EXPECT_EQ(run_app(tk), 0);
  EXPECT_TRUE(checked);
  EXPECT_EQ(tk.task_window(), Window::none);
}

TEST(ApplicationTest, AboutCommandShowsTheAboutBoxAgain) {
  QtToolkit tk;
  close_about_box([&] {
    close_about_box([&] { choose_menu(tk, kQuit); });
    choose_menu(tk, 1092);
  });
  EXPECT_EQ(run_app(tk), 0);
}

TEST(ApplicationTest, ShortcutAltQQuits) {
  QtToolkit tk;
  close_about_box([&] {
    QWidget* task = tk.widget(tk.task_window());
    task->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(task));
    QTest::keyClick(task, Qt::Key_Q, Qt::AltModifier);
  });
  EXPECT_EQ(run_app(tk, 5000), 0);
}

// With no unsaved edits neither way of ending asks anything: a box would
// keep the program running until the watchdog.
TEST(ApplicationTest, CloseBoxOfTheTaskWindowQuits) {
  QtToolkit tk;
  close_about_box([&] { tk.widget(tk.task_window())->close(); });
  EXPECT_EQ(run_app(tk), 0);
}

TEST(ApplicationTest, EnvironmentQuitIsAccepted) {
  QtToolkit tk;
  close_about_box([] { QCoreApplication::quit(); });
  EXPECT_EQ(run_app(tk), 0);
}

// A quit from the environment while a handler waits in a box closes the
// task window (and frees the knowledge base) only after that handler ends.
TEST(ApplicationTest, EnvironmentQuitDuringABoxWaitsForTheHandler) {
  QtToolkit tk;
  bool open_after_box = false;
  close_about_box([&] {
    when_modal("note", [&](QWidget* box) {
      QCoreApplication::quit();
      EXPECT_NE(tk.widget(tk.task_window()), nullptr);
      static_cast<QMessageBox*>(box)->buttons().first()->click();
    });
    tk.note("Begin creating a new knowledge base");
    open_after_box = tk.widget(tk.task_window()) != nullptr;
  });
  EXPECT_EQ(run_app(tk), 0);
  EXPECT_TRUE(open_after_box);
}

// `nevra FILE`: the file is opened once the about box has closed; a
// malformed one is reported in an error box and leaves the title alone.
TEST(ApplicationTest, OpensTheFileGivenAtStart) {
  QtToolkit tk;
  QString title;
  close_about_box([&] {
    title = tk.widget(tk.task_window())->windowTitle();
    choose_menu(tk, kQuit);
  });
  EXPECT_EQ(run_app(tk, 20000, std::string(NEVRA_SOURCE_DIR) + "/examples/room_fan.nvb"), 0);
  EXPECT_EQ(title, "room_fan.nvb - NEVRA");
}

TEST(ApplicationTest, ReportsAMalformedFileGivenAtStart) {
  const QString path = QDir::temp().filePath("nevra-start-malformed.nvb");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("NEVRA\t1.02\nSCALE\tx\n");
  }
  QtToolkit tk;
  QString error, title;
  close_about_box([&] {
    when_modal("error", [&](QWidget* box) {
      error = static_cast<QMessageBox*>(box)->text();
      static_cast<QMessageBox*>(box)->buttons().first()->click();
      later([&] {
        title = tk.widget(tk.task_window())->windowTitle();
        choose_menu(tk, kQuit);
      });
    });
  });
  EXPECT_EQ(run_app(tk, 20000, path.toStdString()), 0);
  QFile::remove(path);
  EXPECT_TRUE(error.startsWith("Cannot read file nevra-start-malformed.nvb: "))
      << error.toStdString();
  EXPECT_EQ(title, "NEVRA");
}

// The toolkit's side of a quit request: the task window is asked, and
// only an accepted request tells it to quit.
TEST(QuitRequestTest, IsAskedFirstAndEndsOnlyWhenAccepted) {
  app();
  for (bool accept : {true, false}) {
    QtToolkit tk;
    Recorder recorder;
    recorder.also = [&](Window win, const Event& e) {
      if (e.kind == EventKind::quit && e.query && accept) tk.quit_ok();
      if (e.kind == EventKind::quit && !e.query) tk.close_window(win);
    };
    later([&] {
      QCoreApplication::quit();
      if (tk.task_window() != Window::none) tk.close_window(tk.task_window());
    });
    EXPECT_EQ(tk.run(AppConfig{0, 0, "NVR", "NEVRA", "NEVRA"}, recorder.handler()), 0);
    const std::vector<std::string> expected =
        accept ? std::vector<std::string>{"create", "quit query", "quit", "destroy"}
               : std::vector<std::string>{"create", "quit query", "destroy"};
    EXPECT_EQ(recorder.take(), expected) << (accept ? "accepted" : "refused");
  }
}

}  // namespace
}  // namespace nevra::qt_test
