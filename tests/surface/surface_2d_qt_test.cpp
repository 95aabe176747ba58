// The two-input surface on the real Qt backend: open the greenhouse
// example, choose the axes in the dialog, and find the heat map in the
// window's client image exactly as the plot computes it; then resize the
// window and find the map redrawn to the new size.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

#include "files/fuzzy_system_file.h"
#include "qt/qt_test_support.h"
#include "resources/dlg_115_win_515_surface_2d.h"
#include "resources/menu_bar.h"
#include "support/source_dir.h"
#include "views/surface_2d_plot.h"

namespace nevra::qt_test {
namespace {

// EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
// returns one. If the example cannot be opened, the failure is recorded and an empty knowledge
// base comes back.
KnowledgeBase greenhouse() {
  KnowledgeBase kb;
  std::FILE* in = std::fopen(example_path("greenhouse.nvb").c_str(), "r");
  EXPECT_NE(in, nullptr);
  if (in) read_fuzzy_system_file(in, kb, nullptr);
  return kb;
}

void pick_line(QWidget* dialog, const QString& name, int index) {
  auto* combo = child<QComboBox>(dialog, name);
  if (!combo) return;
  combo->setFocus();
  for (int step = 0; step < 8 && combo->currentIndex() != index; ++step)
    QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
  EXPECT_EQ(combo->currentIndex(), index);
}

// How many pixels of the map differ from what the plot computes for this
// client size.
int map_differences(const QImage& image, const KnowledgeBase& kb, const Surface2DAxes& axes,
                    const Surface2D& samples) {
  // The layout is worked out from the image's own size, so the same comparison serves before and
  // after the resize.
  const Surface2DLayout layout = surface_2d_layout({0, 0, image.width(), image.height()});
  const Rect& plot = layout.plot;
  const int width = plot.right - plot.left, height = plot.bottom - plot.top;
  const std::vector<Color> expected =
      heat_map_pixels(samples, width, height, contour_levels(kb, axes.output));
  int differences = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The expected pixels are stored row by row from the map's top-left corner, while the image
      // also has the margins, hence the plot offsets on the next line.
      const Color c = expected[static_cast<std::size_t>(y) * width + x];
      differences += image.pixelColor(plot.left + x, plot.top + y) != QColor(c.r, c.g, c.b);
    }
  return differences;
}

TEST(Surface2DQtTest, TheDialogOpensAHeatMapThatFollowsTheWindowSize) {
  QtToolkit tk;
  const KnowledgeBase kb = greenhouse();
  // These indexes, the arguments of compute_surface_2d and the lines picked in choose_axes must
  // all agree, or the maps cannot match.
  const Surface2DAxes axes{3, 0, 3};  // light across, air_temp up, shade
  const Surface2D samples = compute_surface_2d(kb, InferenceState{}, 3, 0, 3);

  auto choose_axes = [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Control Surface 2-D");
    pick_line(dialog, "DLG_115:7", 3);
    pick_line(dialog, "DLG_115:8", 0);
    pick_line(dialog, "DLG_115:9", 3);
    // Read after the picks, because the list holds the inputs that are not on an axis and changes
    // with them.
    auto* held = child<QListWidget>(dialog, "DLG_115:11");
    if (held) {
      EXPECT_EQ(held->count(), 6);
      EXPECT_EQ(held->item(0)->text(), "humidity = 0 pct");
    }
    if (const char* shot = std::getenv("NEVRA_SURFACE_2D_SHOT"))
      dialog->grab().save(QString::fromUtf8(shot) + "-dialog.png");
    click(dialog, "DLG_115:1");
  };

  // Set by check_window and read later by check_resized; the lambdas capture it by reference,
  // which holds because run_app returns before this scope ends.
  Window win = Window::none;
  auto check_resized = [&] {
    QWidget* widget = tk.widget(win);
    ASSERT_NE(widget, nullptr);
    // Painting happens in the event loop, so the image is polled until it matches. The size has to
    // be tested as well: a map still at the old size would also show no differences.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const QImage image = tk.client_image(win);
      return image.size() == QSize(900, 720) && map_differences(image, kb, axes, samples) == 0;
    }));
    if (const char* shot = std::getenv("NEVRA_SURFACE_2D_SHOT"))
      widget->grab().save(QString::fromUtf8(shot) + "-resized.png");
    // Quitting is what lets run_app return, so it comes last.
    choose_menu(tk, kCmdQuit);
  };

  auto check_window = [&] {
    win = tk.find(kSurface2DWindowId);
    ASSERT_NE(win, Window::none);
    QWidget* widget = tk.widget(win);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->windowTitle(), "Control Surface 2-D: shade over light and air_temp");
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const QImage image = tk.client_image(win);
      return !image.isNull() && map_differences(image, kb, axes, samples) == 0;
    }));
    // The mouse over the map's top-left corner: the highest air_temp and no light.
    const Surface2DLayout layout = surface_2d_layout(tk.get_client_rect(win));
    QWidget* area = child(widget, "WIN_515:client");
    // One pixel inside the corner, which still reads as light 0 and air_temp 50.
    const QPointF at(layout.plot.left + 1, layout.plot.top + 1);
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(area, &move);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      auto* status = child<QLabel>(widget, "WIN_515:4");
      return status && status->text().startsWith("light 0 klux, air_temp 50 degC: shade ");
    }));
    // To look at the window: NEVRA_SURFACE_2D_SHOT=/tmp/surface2d
    if (const char* shot = std::getenv("NEVRA_SURFACE_2D_SHOT"))
      widget->grab().save(QString::fromUtf8(shot) + ".png");
    widget->resize(900, 720);
    // Deferred so that the event loop can handle the resize first.
    later(check_resized);
  };

  // The steps are chained through callbacks because run_app holds the thread until the end. Each
  // when_modal is registered before the command that opens its dialog, and later() lets the
  // current step finish before the next begins.
  when_modal("DLG_107", [&](QWidget* about) {
    click(about, "DLG_107:2");
    later([&] {
      when_modal("open_file_dlg", [](QWidget* dialog) {
        type(dialog, "fileNameEdit", QString::fromStdString(example_path("greenhouse.nvb")));
        QTest::keyClick(child(dialog, "fileNameEdit"), Qt::Key_Return);
      });
      choose_menu(tk, kCmdOpen);
      when_modal("DLG_115", choose_axes);
      choose_menu(tk, kCmdControlSurface2D);
      later(check_window);
    });
  });
  EXPECT_EQ(run_app(tk), 0);
}

}  // namespace
}  // namespace nevra::qt_test
