// Makes a PNG of each main window of NEVRA on an example knowledge base,
// into the directory $NEVRA_SCREENSHOT_DIR (scripts/screenshots.sh runs it
// for docs/). It drives the real program on the offscreen platform as a
// user would: every picture is a window opened from the menu.
#include <gtest/gtest.h>

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include "qt/qt_test_support.h"
#include "resources/dlg_101_102_variable_fields.h"
#include "resources/dlg_103_104_rules.h"
#include "resources/dlg_105_106_control_surface.h"
#include "resources/dlg_107_about.h"
#include "resources/dlg_115_win_515_surface_2d.h"
#include "resources/menu_bar.h"
#include "resources/win_501_502_membership_functions.h"
#include "resources/win_503_evaluator.h"
#include "resources/win_504_control_surface.h"
#include "resources/win_520_fidelity_report.h"
#include "support/source_dir.h"

namespace nevra::qt_test {
namespace {

using Step = std::function<void(std::function<void()> next)>;

QString output_dir() { return QString::fromLocal8Bit(qgetenv("NEVRA_SCREENSHOT_DIR")); }

void save(QWidget* widget, const QString& name) {
  ASSERT_NE(widget, nullptr) << name.toStdString();
  const QString path = QDir(output_dir()).filePath(name + ".png");
  EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

QWidget* top_level(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// Lets the windows paint (and measure) before a picture is taken.
void after_painting(std::function<void()> then, int ms = 300) {
  QTimer::singleShot(ms, &app(), then);
}

// A modal dialog from menu `command`: pictured, then closed with `close_id`.
Step dialog(QtToolkit& tk, int command, int res_id, int close_id, QString name) {
  return [&tk, command, res_id, close_id, name](std::function<void()> next) {
    when_modal(object_name(res_id), [=](QWidget* dlg) {
      after_painting([=] {
        save(dlg, name);
        click(dlg, object_name(res_id, close_id));
        later(next);
      });
    });
    choose_menu(tk, command);
  };
}

// A modeless window from menu `command`: pictured once it has had `ms` to
// draw itself, then closed.
Step window(QtToolkit& tk, int command, int res_id, int close_id, QString name, int ms = 300) {
  return [&tk, command, res_id, close_id, name, ms](std::function<void()> next) {
    choose_menu(tk, command);
    after_painting(
        [=] {
          QWidget* win = top_level(object_name(res_id));
          save(win, name);
          if (win) click(win, object_name(res_id, close_id));
          later(next);
        },
        ms);
  };
}

// The task window with its Edit menu open. The offscreen platform draws no
// window frame, so the caption the window carries (the file's name and its
// unsaved mark) is drawn above it as a frame would show it.
Step task_window_with_edit_menu(QtToolkit& tk) {
  return [&tk](std::function<void()> next) {
    auto* task = static_cast<QMainWindow*>(tk.widget(tk.task_window()));
    QAction* edit_item = task->menuBar()->actions().at(1);
    QMenu* edit = edit_item->menu();
    const QPoint below_item = task->menuBar()->actionGeometry(edit_item).bottomLeft();
    edit->popup(task->mapToGlobal(below_item));
    after_painting([=] {
      constexpr int kCaption = 26;
      const QPixmap window = task->grab();
      const QPixmap menu = edit->grab();
      QPixmap picture(window.width(), kCaption + below_item.y() + menu.height() + 12);
      picture.fill(window.toImage().pixelColor(window.width() / 2, window.height() - 2));
      QPainter painter(&picture);
      painter.fillRect(0, 0, picture.width(), kCaption, QColor(0x3c, 0x3f, 0x44));
      painter.setPen(Qt::white);
      painter.drawText(QRect(0, 0, picture.width(), kCaption), Qt::AlignCenter,
                       task->windowTitle());
      painter.drawPixmap(0, kCaption, window);
      painter.drawPixmap(below_item.x(), kCaption + below_item.y(), menu);
      painter.end();
      const QString path = QDir(output_dir()).filePath("task_window.png");
      EXPECT_TRUE(picture.save(path)) << path.toStdString();
      edit->close();
      later(next);
    });
  };
}

// The axes dialog, the constant of the other input, and the surface window.
Step control_surface(QtToolkit& tk) {
  return [&tk](std::function<void()> next) {
    when_modal(object_name(kSurfaceAxesDialogId), [=, &tk](QWidget* axes) {
      after_painting([=, &tk] {
        save(axes, "control_surface_axes");
        when_modal(object_name(kSurfaceConstantDialogId), [](QWidget* constant) {
          click(constant, object_name(kSurfaceConstantDialogId, surface_constant::kOk));
        });
        click(axes, object_name(kSurfaceAxesDialogId, surface_axes::kOk));
        after_painting([=, &tk] {
          save(top_level(object_name(kSurfaceWindowId)), "control_surface");
          (void)tk;
          later(next);
        });
      });
    });
    choose_menu(tk, kCmdControlSurface);
  };
}

// The two-input surface: its axes dialog (the first two inputs against the
// first output), then the heat map it opens.
Step control_surface_2d(QtToolkit& tk) {
  return [&tk](std::function<void()> next) {
    when_modal(object_name(kSurface2DDialogId), [=](QWidget* axes) {
      after_painting([=] {
        save(axes, "control_surface_2d_axes");
        click(axes, object_name(kSurface2DDialogId, surface_2d_axes::kOk));
        after_painting(
            [=] {
              QWidget* win = top_level(object_name(kSurface2DWindowId));
              save(win, "control_surface_2d");
              if (win) click(win, object_name(kSurface2DWindowId, surface_2d_window::kClose));
              later(next);
            },
            2000);
      });
    });
    choose_menu(tk, kCmdControlSurface2D);
  };
}

void run_steps(std::shared_ptr<std::vector<Step>> steps, std::size_t i) {
  if (i < steps->size()) (*steps)[i]([steps, i] { run_steps(steps, i + 1); });
}

TEST(Screenshots, OfEveryMainWindow) {
  if (output_dir().isEmpty()) GTEST_SKIP() << "NEVRA_SCREENSHOT_DIR is not set";
  QtToolkit tk;
  auto steps = std::make_shared<std::vector<Step>>(std::vector<Step>{
      dialog(tk, kCmdCrispInputs, kInputFieldsDialogId, variable_fields::kCancel, "input_fields"),
      dialog(tk, kCmdCrispOutputs, kOutputFieldsDialogId, variable_fields::kCancel,
             "output_fields"),
      // OK commits a step, so the Edit menu below offers to undo it.
      dialog(tk, kCmdRules, kEditRulesDialogId, edit_rules::kOk, "rules"),
      task_window_with_edit_menu(tk),
      window(tk, kCmdInputMfs, kInputMfWindowId, win_501::kClose, "input_membership_functions"),
      window(tk, kCmdOutputMfs, kOutputMfWindowId, win_502::kClose, "output_membership_functions"),
      window(tk, kCmdEvaluator, kEvaluatorWindowId, win_503::kClose, "evaluator"),
      window(tk, kCmdFidelityReport, kFidelityWindowId, fidelity_window::kClose, "fidelity_report",
             3000),
      control_surface(tk),
      control_surface_2d(tk),
      [&tk](std::function<void()>) {
        // The rules' OK left an unsaved step: discard it on the way out.
        when_modal("ask", [](QWidget* box) { click(box, "ask:1"); });
        choose_menu(tk, kCmdQuit);
      },
  });
  when_modal(object_name(kAboutDlgId), [&, steps](QWidget* about) {
    after_painting([&, steps, about] {
      save(about, "about");
      click(about, object_name(kAboutDlgId, kAboutOk));
      later([steps] { run_steps(steps, 0); });
    });
  });
  EXPECT_EQ(run_app(tk, 60000, example_path("water_tank.nvb")), 0);
}

}  // namespace
}  // namespace nevra::qt_test
