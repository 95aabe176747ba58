// Times one mouse move of a drag, the hot path of the evaluator (convert,
// evaluate the whole knowledge base, redraw the moving marks) and of the
// input membership function window (convert, clamp, redraw the selected
// trapezoid and its marker), on the maximal knowledge base. Each runs on
// the scripted toolkit with rasterisation on and on the Qt backend
// offscreen, where the moves are real QMouseEvents sent to the client area.
// A third run on the scripted toolkit with the drawing calls emptied
// measures the program's own work: conversion, evaluation, control texts
// and the sequence of drawing calls, without painting a pixel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "bench/benchmark_knowledge_bases.h"
#include "editors/membership_function_window.h"
#include "qt/qt_toolkit.h"
#include "support/scripted_toolkit.h"
#include "toolkit/app.h"
#include "views/evaluator_window.h"

namespace nevra {
namespace {

struct DragCase {
  int res_id;
  void (*open)(App&);
  Point press;
  int first_h, span;  // moves sweep h over first_h .. first_h + span - 1
  int v;
};

// The evaluator's crisp line starts at scaled 0 (x 10); the input window
// grabs P2 of membership function 3 of input 0 (284 of 0..1000, x 164).
constexpr DragCase kEvaluator = {503, open_evaluator_window, {10, 40}, 10, 256, 40};
constexpr DragCase kInputMfs = {501, open_input_mf_window, {164, 15}, 20, 256, 15};

int sweep_h(const DragCase& c, int n) { return c.first_h + (n * 37) % c.span; }

// The scripted toolkit with drawing calls that paint nothing.
class PaintlessToolkit : public ScriptedToolkit {
 public:
  void set_draw_ctools(Window, const DrawTools&) override {}
  void set_cpen(Window, const Pen&) override {}
  void set_std_cbrush(Window, StdBrush) override {}
  void set_draw_mode(Window, DrawMode) override {}
  void move_to(Window, Point) override {}
  void draw_line(Window, Point) override {}
  void draw_rect(Window, const Rect&) override {}
  void draw_oval(Window, const Rect&) override {}
  void draw_text(Window, int, int, std::string_view) override {}
};

template <class Tk>
void drag_scripted(benchmark::State& state, const DragCase& c) {
  Tk tk;
  tk.start(AppConfig{}, [](Window, const Event&) { return 0L; });
  tk.set_log_drawing(false);  // the raster is still painted
  KnowledgeBase kb = maximal_benchmark_kb();
  App app{tk};
  app.kb = &kb;
  c.open(app);
  const Window win = tk.find(c.res_id);
  tk.update(win);
  tk.mouse(win, EventKind::mouse_down, c.press.h, c.press.v);
  int n = 0;
  for (auto _ : state) {
    tk.mouse(win, EventKind::mouse_move, sweep_h(c, n), c.v);
    if (++n % 4096 == 0) {
      state.PauseTiming();
      tk.clear_log();  // the control texts are still logged
      state.ResumeTiming();
    }
  }
  tk.mouse(win, EventKind::mouse_up, 0, 0);
}

QApplication& qt_app() {
  static int argc = 1;
  static char name[] = "drag_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);
    configure_qt_application(*a);
    return a;
  }();
  return *instance;
}

void send_mouse(QWidget* area, QEvent::Type type, QPoint p) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(p), area->mapToGlobal(QPointF(p)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                    Qt::NoModifier);
  QApplication::sendEvent(area, &event);
}

void drag_qt(benchmark::State& state, const DragCase& c) {
  qt_app();
  KnowledgeBase kb = maximal_benchmark_kb();
  {
    QtToolkit tk;
    App app{tk};
    app.kb = &kb;
    c.open(app);
    const Window win = tk.find(c.res_id);
    QWidget* area = tk.widget(win)->findChild<QWidget*>(
        QString::fromLatin1(find_resource(c.res_id)->name) + ":client");
    tk.invalidate(win);
    QApplication::processEvents();
    send_mouse(area, QEvent::MouseButtonPress, {c.press.h, c.press.v});
    int n = 0;
    for (auto _ : state) {
      send_mouse(area, QEvent::MouseMove, {sweep_h(c, n), c.v});
      if (++n % 256 == 0) {
        state.PauseTiming();
        QApplication::processEvents();  // let the widget show the image
        state.ResumeTiming();
      }
    }
    send_mouse(area, QEvent::MouseButtonRelease, {0, 0});
    tk.close_window(win);
  }
}

void BM_EvaluatorDragProgramOnly(benchmark::State& s) {
  drag_scripted<PaintlessToolkit>(s, kEvaluator);
}
void BM_InputMfDragProgramOnly(benchmark::State& s) {
  drag_scripted<PaintlessToolkit>(s, kInputMfs);
}
void BM_EvaluatorDragScripted(benchmark::State& s) {
  drag_scripted<ScriptedToolkit>(s, kEvaluator);
}
void BM_InputMfDragScripted(benchmark::State& s) { drag_scripted<ScriptedToolkit>(s, kInputMfs); }
void BM_EvaluatorDragQt(benchmark::State& s) { drag_qt(s, kEvaluator); }
void BM_InputMfDragQt(benchmark::State& s) { drag_qt(s, kInputMfs); }

BENCHMARK(BM_EvaluatorDragProgramOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputMfDragProgramOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluatorDragScripted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputMfDragScripted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluatorDragQt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputMfDragQt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nevra

BENCHMARK_MAIN();
