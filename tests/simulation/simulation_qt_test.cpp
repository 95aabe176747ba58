// The Simulation window on the real Qt backend (offscreen): the water tank
// example is opened through the menu, its plant is loaded and run to the
// end, and the plots are exported as a PNG.
//
// With NEVRA_SCREENSHOT_DIR set, the window is also saved there for a look
// by eye.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "cli/run_cli.h"
#include "qt/qt_test_support.h"
#include "resources/dlg_107_about.h"
#include "resources/menu_bar.h"
#include "resources/win_509_simulation.h"
#include "support/source_dir.h"

namespace nevra::qt_test {
namespace {

using namespace simulation_window;

void answer_file_dialog(const QString& name, const std::string& path) {
  when_modal(name, [path](QWidget* dialog) {
    auto* field = child<QLineEdit>(dialog, "fileNameEdit");
    ASSERT_NE(field, nullptr);
    field->setText(QString::fromStdString(path));
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST(SimulationQtTest, RunsTheWaterTankAndExportsThePlots) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string png = dir.filePath("tank.png").toStdString();
  QtToolkit tk;
  when_modal(object_name(kAboutDlgId), [&](QWidget* about) {
    click(about, object_name(kAboutDlgId, kAboutOk));
    later([&] {
      answer_file_dialog("open_file_dlg", example_path("water_tank.nvb"));
      choose_menu(tk, kCmdOpen);
      choose_menu(tk, kCmdSimulate);
      later([&] {
        const Window win = tk.find(kSimulationWindowId);
        ASSERT_NE(win, Window::none);
        QWidget* frame = tk.widget(win);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        answer_file_dialog("open_file_dlg", example_path("water_tank.plant.json"));
        click(frame, object_name(kSimulationWindowId, kOpenPlant));
        click(frame, object_name(kSimulationWindowId, kRun));
        auto* status = child<QLabel>(frame, object_name(kSimulationWindowId, kStatus));
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().endsWith("Done."); }, 10000))
            << status->text().toStdString();
        QTest::qWait(50);
        auto* summary = child<QListWidget>(frame, object_name(kSimulationWindowId, kSummary));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->count(), 6);  // level and valve_pos, each a heading and two runs
        const QByteArray shots = qgetenv("NEVRA_SCREENSHOT_DIR");
        if (!shots.isEmpty())
          frame->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("simulation.png"));
        answer_file_dialog("save_file_dlg", png);
        click(frame, object_name(kSimulationWindowId, kExportPng));
        choose_menu(tk, kCmdQuit);
      });
    });
  });
  EXPECT_EQ(run_app(tk), 0);
  const std::string bytes = testing::read_file(png);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  const QImage image(QString::fromStdString(png));
  EXPECT_EQ(image.width(), 800);
  EXPECT_EQ(image.height(), 600);
}

}  // namespace
}  // namespace nevra::qt_test
