// The Fidelity Report window on the real Qt backend (offscreen): opened
// from the Evaluate menu on an example, its table read from the widgets,
// the plot drawn, and "Show in Evaluator" clicked. With
// NEVRA_SCREENSHOT_DIR set, the window is saved there as a PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include "qt/qt_test_support.h"
#include "resources/menu_bar.h"
#include "resources/win_503_evaluator.h"
#include "resources/win_520_fidelity_report.h"
#include "support/source_dir.h"

namespace nevra::qt_test {
namespace {

std::string label_text(QtToolkit& tk, Window win, const char* name) {
  auto* label = child<QLabel>(tk.widget(win), name);
  return label ? label->text().toStdString() : "(no " + std::string(name) + ")";
}

TEST(FidelityQtTest, TheReportOfTheRoomFanAndShowInEvaluator) {
  const std::string example = example_path("room_fan.nvb");
  QtToolkit tk;
  when_modal("DLG_107", [&](QWidget* about) {
    click(about, "DLG_107:2");
    later([&] {
      when_modal("open_file_dlg", [&](QWidget* dialog) {
        child<QLineEdit>(dialog, "fileNameEdit")->setText(QString::fromStdString(example));
        QMetaObject::invokeMethod(dialog, "accept");
      });
      choose_menu(tk, kCmdOpen);
      choose_menu(tk, kCmdFidelityReport);
      later([&] {
        const Window win = tk.find(kFidelityWindowId);
        ASSERT_NE(win, Window::none);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tk.widget(win)));
        QTest::qWait(50);
        EXPECT_EQ(label_text(tk, win, "WIN_520:40"), "60");  // quantisation max, pct
        EXPECT_EQ(label_text(tk, win, "WIN_520:41"), "60.00 %");
        EXPECT_EQ(label_text(tk, win, "WIN_520:10"), "worst point (quantisation): temp 51");
        // The plot: the difference between 8-bit and model is shaded.
        const QImage image = tk.client_image(win);
        int shaded = 0;
        for (int x = 40; x < 550; ++x)
          for (int y = 170; y <= 360; ++y)
            shaded += image.pixelColor(x, y) == QColor(170, 200, 255);
        EXPECT_GT(shaded, 100);
        const QByteArray dir = qgetenv("NEVRA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) tk.widget(win)->grab().save(QDir(dir).filePath("fidelity_report.png"));
        click(tk.widget(win), "WIN_520:5");  // Show in Evaluator
        later([&] {
          const Window evaluator = tk.find(kEvaluatorWindowId);
          ASSERT_NE(evaluator, Window::none);
          EXPECT_EQ(label_text(tk, evaluator, "WIN_503:1"), "51");
          choose_menu(tk, kCmdQuit);
        });
      });
    });
  });
  EXPECT_EQ(run_app(tk), 0);
}

}  // namespace
}  // namespace nevra::qt_test
