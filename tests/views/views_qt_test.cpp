// The evaluator and the input membership function window on the real Qt
// backend (offscreen): an example is opened through the menu, the crisp
// line and a membership function point are dragged with real mouse
// events, and the moved point is saved and read back; the membership
// function window's scroll arrow and input selector are used as a user would.
//
// With NEVRA_SCREENSHOT_DIR set, the windows are also saved there as PNGs
// for a look by eye.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "files/fuzzy_system_file.h"
#include "inference/inference.h"
#include "kb/scaled_domain.h"
#include "qt/qt_test_support.h"
#include "resources/dlg_107_about.h"
#include "resources/menu_bar.h"
#include "resources/win_501_502_membership_functions.h"
#include "resources/win_503_evaluator.h"
#include "support/source_dir.h"

namespace nevra::qt_test {
namespace {

KnowledgeBase read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  KnowledgeBase kb;
  EXPECT_TRUE(read_fuzzy_system_text(text.str(), kb, stdout).ok) << path;
  rescale_knowledge_base(kb);
  return kb;
}

void save_screenshot(QWidget* window, const char* name) {
  const QByteArray dir = qgetenv("NEVRA_SCREENSHOT_DIR");
  if (dir.isEmpty() || !window) return;
  window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// Answers the next file dialog named `name` with `path`, typed into its
// file name field as a user would.
void answer_file_dialog(const QString& name, const std::string& path) {
  when_modal(name, [path](QWidget* dialog) {
    auto* field = child<QLineEdit>(dialog, "fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromStdString(path));
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// Closes the about box shown at start, opens `example` and then runs `then`.
void start_with(const std::string& example, std::function<void()> then) {
  when_modal(object_name(kAboutDlgId), [example, then](QWidget* about) {
    click(about, object_name(kAboutDlgId, kAboutOk));
    later([example, then] {
      answer_file_dialog("open_file_dlg", example);
      then();
    });
  });
}

QWidget* client_of(QtToolkit& tk, Window win, int resource_id) {
  return child(tk.widget(win), object_name(resource_id) + ":client");
}

void drag(QWidget* area, QPoint from, std::initializer_list<QPoint> path) {
  QTest::mousePress(area, Qt::LeftButton, {}, from);
  QPoint last = from;
  for (const QPoint p : path) {
    QTest::mouseMove(area, p);
    last = p;
  }
  QTest::mouseRelease(area, Qt::LeftButton, {}, last);
}

TEST(ViewsQtTest, DraggingTheCrispLineShowsTheOutputAndReturningRestoresTheImage) {
  const std::string example = example_path("room_fan.nvb");
  KnowledgeBase expected_kb = read_file(example);
  InferenceState expected;
  expected.crisp_inputs[0] = to_crisp(140, 0, 100);  // dragged to x = 150
  evaluate_crisp(expected_kb, expected);
  QtToolkit tk;
  start_with(example, [&] {
    choose_menu(tk, kCmdOpen);
    choose_menu(tk, kCmdEvaluator);
    later([&] {
      const Window win = tk.find(503);
      ASSERT_NE(win, Window::none);
      QWidget* area = client_of(tk, win, kEvaluatorWindowId);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.widget(win)));
      QTest::qWait(50);
      const QImage before = tk.client_image(win);
      save_screenshot(tk.widget(win), "evaluator.png");
      auto* crisp_out =
          child<QLabel>(tk.widget(win), object_name(kEvaluatorWindowId, win_503::kCrispOut));
      drag(area, {10, 40}, {{60, 40}, {150, 40}});
      EXPECT_EQ(child<QLabel>(tk.widget(win), object_name(kEvaluatorWindowId, win_503::kCrispIn))
                    ->text()
                    .toStdString(),
                std::to_string(expected.crisp_inputs[0]));
      EXPECT_EQ(crisp_out->text().toStdString(), std::to_string(expected.crisp_outputs[0]));
      EXPECT_NE(tk.client_image(win), before);
      save_screenshot(tk.widget(win), "evaluator_dragged.png");
      drag(area, {150, 40}, {{300, 40}, {-20, 40}, {10, 40}});
      EXPECT_EQ(
          child<QLabel>(tk.widget(win), object_name(kEvaluatorWindowId, win_503::kCrispIn))->text(),
          "0");
      EXPECT_EQ(tk.client_image(win), before) << "drawing the marks twice erases them";
      choose_menu(tk, kCmdQuit);
    });
  });
  EXPECT_EQ(run_app(tk), 0);
}

TEST(ViewsQtTest, APointDraggedAndStoredIsSavedAndReadBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string saved = dir.filePath("moved.nvb").toStdString();
  QtToolkit tk;
  start_with(example_path("room_fan.nvb"), [&] {
    choose_menu(tk, kCmdOpen);
    choose_menu(tk, kCmdInputMfs);
    later([&] {
      const Window win = tk.find(501);
      ASSERT_NE(win, Window::none);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.widget(win)));
      QTest::qWait(50);
      save_screenshot(tk.widget(win), "input_mfs.png");
      // P2 of "hot" (80 of 0..100) lies at x = 20 + 2 * 204 in the top band.
      drag(client_of(tk, win, kInputMfWindowId), {428, 15}, {{400, 15}, {378, 15}});
      EXPECT_EQ(
          child<QLabel>(tk.widget(win), object_name(kInputMfWindowId, win_501::kValue))->text(),
          "70");
      save_screenshot(tk.widget(win), "input_mfs_dragged.png");
      click(tk.widget(win), object_name(kInputMfWindowId, win_501::kStore));  // Store
      EXPECT_EQ(tk.find(501), Window::none);
      choose_menu(tk, kCmdOutputMfs);
      later([&] {
        const Window out = tk.find(502);
        if (out != Window::none && QTest::qWaitForWindowExposed(tk.widget(out))) {
          QTest::qWait(50);
          save_screenshot(tk.widget(out), "output_mfs.png");
          click(tk.widget(out), object_name(kOutputMfWindowId, win_502::kClose));  // Close
        }
        answer_file_dialog("save_file_dlg", saved);
        choose_menu(tk, kCmdSaveAs);
        choose_menu(tk, kCmdQuit);
      });
    });
  });
  EXPECT_EQ(run_app(tk), 0);
  const KnowledgeBase kb = read_file(saved);
  EXPECT_EQ(kb.input_mf_point(0, 1, 1), 70);
  EXPECT_EQ(kb.input_mf_point(0, 1, 0), 50);
}

// The scroll bar's left arrow moves the selected point one unit down, and
// the units beside it follow the input chosen in the selector.
TEST(ViewsQtTest, TheInputMfWindowsLeftArrowAndSelectorActOnTheShownInput) {
  QtToolkit tk;
  start_with(example_path("greenhouse.nvb"), [&] {
    choose_menu(tk, kCmdOpen);
    choose_menu(tk, kCmdInputMfs);
    later([&] {
      const Window win = tk.find(501);
      ASSERT_NE(win, Window::none);
      QWidget* window = tk.widget(win);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
      auto text_of = [&](int id) {
        QWidget* w = child(window, object_name(kInputMfWindowId, id));
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text().toStdString();
        return std::string();
      };
      EXPECT_EQ(text_of(win_501::kUnits), "degC");
      auto* selector = child<QComboBox>(window, object_name(kInputMfWindowId, win_501::kSelector));
      ASSERT_NE(selector, nullptr);
      QTest::keyClick(selector, Qt::Key_Down);  // humidity, 0..100 pct
      EXPECT_EQ(text_of(win_501::kUnits), "pct");
      const int p2 = mf_grid::point_field(1, 1);  // P2 of the second function: 45, within 30..65
      click(window, object_name(kInputMfWindowId, p2));
      EXPECT_EQ(text_of(win_501::kValue), "45");
      auto* bar = child<QScrollBar>(window, object_name(kInputMfWindowId, win_501::kScroll));
      ASSERT_NE(bar, nullptr);
      QTest::mouseClick(bar, Qt::LeftButton, {},
                        scroll_bar_part(bar, QStyle::SC_ScrollBarSubLine).center());
      EXPECT_EQ(text_of(win_501::kValue), "44");
      EXPECT_EQ(text_of(p2), "44");
      EXPECT_EQ(bar->value(), 44);
      QTest::keyClick(selector, Qt::Key_Up);
      EXPECT_EQ(text_of(win_501::kUnits), "degC");
      click(window, object_name(kInputMfWindowId, win_501::kClose));
      choose_menu(tk, kCmdQuit);
    });
  });
  EXPECT_EQ(run_app(tk), 0);
}

}  // namespace
}  // namespace nevra::qt_test
