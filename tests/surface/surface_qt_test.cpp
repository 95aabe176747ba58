// The control surface on the real Qt backend: open the two-input water
// tank example, choose the axes, answer the one constant, and find the
// swept curve in the surface window's client image.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/fuzzy_system_file.h"
#include "inference/control_surface.h"
#include "qt/qt_test_support.h"
#include "resources/dlg_105_106_control_surface.h"
#include "resources/dlg_107_about.h"
#include "resources/win_504_control_surface.h"
#include "support/source_dir.h"

namespace nevra::qt_test {
namespace {

constexpr int kOpen = 1070;
constexpr int kControlSurface = 1085;
constexpr int kQuit = 1076;

// Presses Down in a closed drop-down list until line `index` is current,
// as a user picking with the keyboard would.
void pick_line(QWidget* dialog, const QString& name, int index) {
  auto* combo = child<QComboBox>(dialog, name);
  if (!combo) return;
  combo->setFocus();
  for (int step = 0; step < 8 && combo->currentIndex() != index; ++step)
    QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), index);
}

// The samples the window should show: axis input "rate" (1) with
// "level_error" (0) held at -50, output "valve".
SurfaceSamples expected_samples() {
  KnowledgeBase kb;
  std::FILE* in = std::fopen(example_path("water_tank.nvb").c_str(), "r");
  EXPECT_NE(in, nullptr);
  if (in) read_fuzzy_system_file(in, kb, nullptr);
  InferenceState st;
  st.crisp_inputs[0] = -50;
  return compute_surface(kb, st, 1, 0);
}

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(SurfaceQtTest, ChoosingAxesAndAConstantPlotsTheSweep) {
  QtToolkit tk;
  const SurfaceSamples samples = expected_samples();

  auto open_example = [&] {
    // Typed into the dialog's file name field and confirmed with Return.
    when_modal("open_file_dlg", [](QWidget* dialog) {
      type(dialog, "fileNameEdit", QString::fromStdString(example_path("water_tank.nvb")));
      QTest::keyClick(child(dialog, "fileNameEdit"), Qt::Key_Return);
    });
    choose_menu(tk, kOpen);
  };

  auto answer_constant = [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Control Surface Constant");
    EXPECT_EQ(child<QLabel>(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kKind))
                  ->text(),
              "Input");
    EXPECT_EQ(child<QLabel>(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kName))
                  ->text(),
              "level_error");
    EXPECT_EQ(child<QLabel>(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kRange))
                  ->text(),
              "-100 to 100 (mm)");
    auto* value =
        child<QLineEdit>(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kValue));
    EXPECT_EQ(value->text(), "0");
    EXPECT_EQ(value->selectedText(), "0");  // typing replaces it
    type(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kValue), "-50");
    click(dialog, object_name(kSurfaceConstantDialogId, surface_constant::kOk));
  };

  auto choose_axes = [&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Control Surface Axes");
    pick_line(dialog, object_name(kSurfaceAxesDialogId, surface_axes::kInputList), 1);   // rate
    pick_line(dialog, object_name(kSurfaceAxesDialogId, surface_axes::kOutputList), 0);  // valve
    when_modal(object_name(kSurfaceConstantDialogId), answer_constant);
    click(dialog, object_name(kSurfaceAxesDialogId, surface_axes::kOk));
  };

  auto check_window = [&] {
    const Window win = tk.find(kSurfaceWindowId);
    ASSERT_NE(win, Window::none);
    QWidget* widget = tk.widget(win);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->windowTitle(), "Control Surface");
    // The first sample is plotted once the window has had its update.
    const QColor red(255, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const QImage image = tk.client_image(win);
      return !image.isNull() && pixel(image, 200, 265 - samples[0]) == red;
    }));
    const QImage image = tk.client_image(win);
    // Every sample up to the first gap starts a segment of the curve. Qt's
    // wide pen ends a line one pixel short of its end point, so the last
    // sample is checked by the pixel left of it.
    int last = 0;
    while (last + 1 < kSurfaceSamples && samples[last + 1] != NO_OUTPUT) ++last;
    EXPECT_GT(last, 200);
    for (int s = 0; s < last; ++s)
      EXPECT_EQ(pixel(image, 200 + s, 265 - samples[s]), red) << "sample " << s;
    EXPECT_EQ(pixel(image, 200 + last - 1, 265 - samples[last]), red);
    EXPECT_EQ(pixel(image, 199, 100), QColor(0, 0, 255));  // the vertical axis
    // To look at the window: NEVRA_SURFACE_SHOT=/tmp/surface.png
    if (const char* shot = std::getenv("NEVRA_SURFACE_SHOT")) widget->grab().save(shot);
    choose_menu(tk, kQuit);
  };

  when_modal(object_name(kAboutDlgId), [&](QWidget* about) {
    click(about, object_name(kAboutDlgId, kAboutOk));
    later([&] {
      open_example();
      when_modal(object_name(kSurfaceAxesDialogId), choose_axes);
      choose_menu(tk, kControlSurface);
      later(check_window);
    });
  });
  EXPECT_EQ(run_app(tk), 0);
}

}  // namespace
}  // namespace nevra::qt_test
