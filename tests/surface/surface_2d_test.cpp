// The two-input surface on the scripted backend: the menu item, the
// dialog, and the heat-map window's picture, readout, clicks, resizing,
// recomputing and exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/dlg_115_win_515_surface_2d.h"
#include "resources/menu_bar.h"
#include "resources/win_503_evaluator.h"
#include "support/scripted_toolkit.h"
#include "support/temp_files.h"
#include "support/two_rule_example_kb.h"
#include "toolkit/app.h"
#include "views/evaluator_window.h"
#include "views/surface_2d_plot.h"
#include "views/surface_2d_view.h"

namespace nevra {
namespace {

constexpr Color kLowest{68, 1, 84};      // the colour map at 0
constexpr Color kHighest{253, 231, 37};  // and at 255
constexpr Color kGrey{150, 150, 150};    // no output

// The two-rule example (x 0..100 mm: A up to 30, fading by 60, gives y
// LOW = 0; B over 20..80 gives MID = 50; nothing fires from x = 80) with a
// second input, rain (0..100 pct), that both rules need: its one term is
// 255 up to 20 and fades to 0 at 100. A third input, wind, no rule reads.
KnowledgeBase example_with_rain() {
  KnowledgeBase kb = two_rule_example_kb();
  kb.num_inputs = 3;
  kb.set_input_name(1, "rain");
  kb.set_input_units(1, "pct");
  kb.set_input_max(1, 100);
  kb.num_input_mfs[1] = 1;
  const std::int16_t points[] = {0, 0, 20, 100};
  for (int k = 0; k < 4; ++k) kb.set_input_mf_point(1, 0, k, points[k]);
  kb.set_input_name(2, "wind");
  kb.set_input_units(2, "m_s");
  kb.set_input_max(2, 30);
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = 2;
    kb.set_rule_ant(r, 1, antecedent_code(1, 0));
  }
  rescale_knowledge_base(kb);
  return kb;
}

class Surface2DTest : public ::testing::Test {
 protected:
  Surface2DTest() : kb(example_with_rain()) {
    tk.start(AppConfig{}, [](Window, const Event&) { return 0L; });
    app.kb = &kb;
  }
  ~Surface2DTest() override {
    for (Window w : tk.find_all(kSurface2DWindowId)) tk.close_window(w);
    if (app.evaluator_window != Window::none) tk.close_window(app.evaluator_window);
  }

  // Runs the dialog with `act` and returns the window it opened (or none).
  Window open(const ScriptedToolkit::DialogDriver& act) {
    tk.queue_dialog(kSurface2DDialogId, act);
    open_control_surface_2d(app);
    const Window win = tk.find(kSurface2DWindowId);
    if (win != Window::none) tk.update(win);
    return win;
  }
  // x across, rain up, output y.
  Window open_x_by_rain() {
    return open([](ScriptedToolkit& t, Window dlg) {
      t.choose(dlg, surface_2d_axes::kColumnList, 0);
      t.choose(dlg, surface_2d_axes::kRowList, 1);
      t.press(dlg, surface_2d_axes::kOk);
    });
  }

  Surface2DLayout layout(Window win) { return surface_2d_layout(tk.get_client_rect(win)); }
  // The pixel of the map nearest the crisp values x and rain.
  Point at(Window win, int x, int rain) {
    const Rect plot = layout(win).plot;
    return {plot.left + x * (plot.right - plot.left - 1) / 100,
            plot.bottom - 1 - rain * (plot.bottom - plot.top - 1) / 100};
  }
  Color colour(Window win, Point p) { return tk.raster(win).pixel(p.h, p.v); }
  std::string status(Window win) { return tk.text(win, surface_2d_window::kStatus); }

  ScriptedToolkit tk;
  KnowledgeBase kb;
  App app{tk};
};

TEST(Surface2DMenuTest, TheItemFollowsControlSurface) {
  for (const MenuDef& menu : menu_bar()) {
    for (std::size_t k = 0; k < menu.items.size(); ++k) {
      if (menu.items[k].id != kCmdControlSurface) continue;
      ASSERT_LT(k + 1, menu.items.size());
      EXPECT_EQ(menu.items[k + 1].id, kCmdControlSurface2D);
      EXPECT_STREQ(menu.items[k + 1].text, "Control Surface &2-D ...");
      return;
    }
  }
  ADD_FAILURE() << "no Control Surface item";
}

TEST_F(Surface2DTest, TheDialogShowsTheHeldInputsAtTheEvaluatorsValues) {
  app.inference.crisp_inputs[1] = 40;
  app.inference.crisp_inputs[2] = 99;  // beyond wind's range: shown clamped, as the evaluator does
  std::vector<std::string> held_first, held_then;
  const Window win = open([&](ScriptedToolkit& t, Window dlg) {
    EXPECT_EQ(t.lines(dlg, surface_2d_axes::kColumnList),
              (std::vector<std::string>{"x", "rain", "wind"}));
    EXPECT_EQ(t.selection(dlg, surface_2d_axes::kColumnList), 0);
    EXPECT_EQ(t.selection(dlg, surface_2d_axes::kRowList), 1);
    held_first = t.lines(dlg, surface_2d_axes::kHeldList);
    t.choose(dlg, surface_2d_axes::kRowList, 2);
    held_then = t.lines(dlg, surface_2d_axes::kHeldList);
    t.press(dlg, surface_2d_axes::kOk);
  });
  EXPECT_EQ(held_first, (std::vector<std::string>{"wind = 30 m_s"}));
  EXPECT_EQ(held_then, (std::vector<std::string>{"rain = 40 pct"}));
  ASSERT_NE(win, Window::none);
  EXPECT_EQ(tk.text(win, surface_2d_window::kHeld), "Held: rain 40 pct");
  EXPECT_EQ(tk.name_of(win), "WIN_515");
  EXPECT_NE(tk.transcript().find("set_title(WIN_515,\"Control Surface 2-D: y over x and wind\")"),
            std::string::npos);
}

TEST_F(Surface2DTest, TheDialogRefusesOneInputTwiceAndOpensNothingOnCancel) {
  const Window same = open([](ScriptedToolkit& t, Window dlg) {
    t.choose(dlg, surface_2d_axes::kRowList, 0);
    t.press(dlg, surface_2d_axes::kOk);
    EXPECT_TRUE(t.is_open(dlg));  // still asking
    t.press(dlg, surface_2d_axes::kCancel);
  });
  EXPECT_EQ(same, Window::none);
  EXPECT_NE(tk.transcript().find("error(\"Choose two different inputs"), std::string::npos);

  kb.num_inputs = 1;
  open_control_surface_2d(app);  // no dialog: a note
  EXPECT_EQ(tk.pending_answers(), 0u);
  EXPECT_NE(tk.transcript().find("note(\"The two-input control surface needs at least two"),
            std::string::npos);
}

TEST_F(Surface2DTest, ColoursFollowTheSamplesAndNoOutputIsGrey) {
  const Window win = open_x_by_rain();
  ASSERT_NE(win, Window::none);
  EXPECT_EQ(colour(win, at(win, 10, 10)), kLowest);  // only A: y = 0
  EXPECT_EQ(colour(win, at(win, 90, 10)), kGrey);    // nothing fires
  EXPECT_EQ(colour(win, at(win, 90, 90)), kGrey);
  const Color mid = colour(win, at(win, 70, 10));  // only B: y = 50, half way up the map
  EXPECT_NE(mid, kLowest);
  EXPECT_NE(mid, kGrey);
  // The colour bar runs from the highest colour at the top to the lowest.
  const Rect bar = layout(win).colour_bar;
  EXPECT_EQ(colour(win, {bar.left + 5, bar.top}), kHighest);
  EXPECT_EQ(colour(win, {bar.left + 5, bar.bottom - 1}), kLowest);
  EXPECT_EQ(colour(win, {bar.left + 5, (bar.top + bar.bottom) / 2}), mid);
  // The "no output" key is the grey of the map.
  const Rect key = layout(win).no_output_key;
  EXPECT_EQ(colour(win, {(key.left + key.right) / 2, (key.top + key.bottom) / 2}), kGrey);
  EXPECT_NE(tk.transcript().find("\"no output\")"), std::string::npos);
}

TEST_F(Surface2DTest, ContourLinesCrossTheMapWhereTheOutputChanges) {
  const Window win = open_x_by_rain();
  const Point low = at(win, 0, 10), high = at(win, 79, 10);
  int white = 0, on_flat_part = 0;
  for (int h = low.h; h <= high.h; ++h) {
    if (colour(win, {h, low.v}) == kWhite) {
      ++white;
      if (h < at(win, 20, 10).h) ++on_flat_part;
    }
  }
  // y rises from 0 to 50 between x = 20 and 60: the lines at 10, 20, 30, 40.
  EXPECT_GE(white, 4);
  EXPECT_EQ(on_flat_part, 0);
}

TEST_F(Surface2DTest, AxesAreLabelledInUnitsWithTheShouldersAsTicks) {
  const Window win = open_x_by_rain();
  const std::string drawn = tk.transcript();
  for (const char* text : {"\"x (mm)\")", "\"rain (pct)\")", "\"y (V)\")", ",\"40\")", ",\"80\")"})
    EXPECT_NE(drawn.find(text), std::string::npos) << text;
  // Red ticks under the map at x's P2/P3 (A at 0 and 30, B at 40 and 60),
  // each where the mouse reads that value; beside it at rain's 0 and 20.
  const Rect plot = layout(win).plot;
  const auto tick_values = [&](bool horizontal) {
    std::vector<std::string> values;
    const int from = horizontal ? plot.left - 2 : plot.top - 2;
    const int to = horizontal ? plot.right + 2 : plot.bottom + 2;
    for (int k = from; k < to; ++k) {
      const Point tick = horizontal ? Point{k, plot.bottom + 6} : Point{plot.left - 7, k};
      const Point next = horizontal ? Point{k + 1, tick.v} : Point{tick.h, k + 1};
      if (colour(win, tick) != kRed || colour(win, next) == kRed) continue;  // a tick's last pixel
      tk.mouse(win, EventKind::mouse_move, horizontal ? k : plot.left,
               horizontal ? plot.bottom - 1 : k);
      std::istringstream words(status(win));
      std::string name, x, units, rain_name, rain;
      words >> name >> x >> units >> rain_name >> rain;
      values.push_back(horizontal ? x : rain);
    }
    return values;
  };
  EXPECT_EQ(tick_values(true), (std::vector<std::string>{"0", "30", "40", "60"}));
  EXPECT_EQ(tick_values(false), (std::vector<std::string>{"20", "0"}));
}

TEST_F(Surface2DTest, TheMouseReadsTheMapInUnits) {
  const Window win = open_x_by_rain();
  const Rect plot = layout(win).plot;
  tk.mouse(win, EventKind::mouse_move, plot.left, plot.bottom - 1);
  EXPECT_EQ(status(win), "x 0 mm, rain 0 pct: y 0 V");
  tk.mouse(win, EventKind::mouse_move, plot.right - 1, plot.top);
  EXPECT_EQ(status(win), "x 100 mm, rain 100 pct: y no output");
  const Point mid = at(win, 35, 0);
  tk.mouse(win, EventKind::mouse_move, mid.h, mid.v);
  EXPECT_EQ(status(win).rfind("x 35 mm, rain 0 pct: y 23 V", 0), 0u) << status(win);
  tk.mouse(win, EventKind::mouse_move, plot.right + 5, plot.top);
  EXPECT_EQ(status(win).find("Move over the map"), 0u);
}

TEST_F(Surface2DTest, AClickSetsBothInputsInTheOpenEvaluator) {
  const Window win = open_x_by_rain();
  const Point p = at(win, 35, 0);
  app.inference.crisp_inputs[0] = 70;
  app.inference.crisp_inputs[1] = 70;
  tk.mouse(win, EventKind::mouse_down, p.h, p.v);  // evaluator closed: nothing set
  EXPECT_EQ(app.inference.crisp_inputs[0], 70);
  EXPECT_NE(status(win).find("Open the Fuzzy Logic Evaluator"), std::string::npos);

  open_evaluator_window(app);
  const Window evaluator = tk.find(kEvaluatorWindowId);
  ASSERT_NE(evaluator, Window::none);
  tk.mouse(win, EventKind::mouse_down, p.h, p.v);
  EXPECT_EQ(app.inference.crisp_inputs[0], 35);
  EXPECT_EQ(app.inference.crisp_inputs[1], 0);
  EXPECT_EQ(app.inference.crisp_outputs[0], 23);  // evaluated
  EXPECT_EQ(tk.text(evaluator, win_503::kCrispIn), "35");
  EXPECT_EQ(tk.text(evaluator, win_503::kCrispOut), "23");
}

TEST_F(Surface2DTest, AResizeRedrawsToTheNewSize) {
  const Window win = open_x_by_rain();
  const Rect before = layout(win).plot;
  tk.clear_log();
  tk.resize(win, 1000, 800);
  const Rect after = layout(win).plot;
  EXPECT_EQ(after.right - before.right, 1000 - 668);
  EXPECT_EQ(after.bottom - before.bottom, 800 - 600);
  EXPECT_NE(tk.transcript().find("draw_image(WIN_515,(" + std::to_string(after.left) + "," +
                                 std::to_string(after.top) + ")," +
                                 std::to_string(after.right - after.left) + "x" +
                                 std::to_string(after.bottom - after.top) + ")"),
            std::string::npos)
      << tk.transcript_of("draw_image");
  EXPECT_EQ(colour(win, at(win, 10, 10)), kLowest);
  EXPECT_EQ(colour(win, at(win, 90, 10)), kGrey);
  tk.resize(win, 10, 10);  // held at the smallest size
  EXPECT_EQ(tk.get_client_rect(win), (Rect{0, 0, 420, 360}));
}

TEST_F(Surface2DTest, AChangedKnowledgeBaseIsComputedAgain) {
  const Window win = open_x_by_rain();
  EXPECT_EQ(colour(win, at(win, 10, 10)), kLowest);
  kb.set_rule_con(0, 0, consequent_code(0, 2));  // A now gives HIGH = 100
  tk.update(win);
  EXPECT_EQ(colour(win, at(win, 10, 10)), kHighest);
  kb.num_inputs = 1;  // rain is gone
  tk.update(win);
  EXPECT_NE(status(win).find("no longer has"), std::string::npos);
  EXPECT_EQ(colour(win, at(win, 10, 10)), kWhite);
}

TEST_F(Surface2DTest, ExportsThePictureAndTheSamples) {
  const Window win = open_x_by_rain();
  const nevra::testing::TempDir scratch;  // of its own, so parallel runs cannot collide
  const std::string& dir = scratch.path();
  tk.queue_save_file(FileDialogResult::chosen, dir, "grid.csv");
  tk.press(win, surface_2d_window::kExportCsv);
  std::ifstream csv(dir + "/grid.csv");
  std::vector<std::string> lines;
  for (std::string line; std::getline(csv, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 255u);
  // Row 0 (rain 0): y = 0 from x = 0, empty fields where nothing fires.
  EXPECT_EQ(lines[0].rfind("0,0,0,", 0), 0u);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ",,,");
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ','), 254);

  tk.queue_save_file(FileDialogResult::chosen, dir, "map.png");
  tk.press(win, surface_2d_window::kExportPng);
  const auto picture = Raster::read_ppm(dir + "/map.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(*picture == tk.raster(win));

  tk.queue_save_file(FileDialogResult::chosen, dir + "/missing", "grid.csv");
  tk.press(win, surface_2d_window::kExportCsv);
  EXPECT_NE(tk.transcript().find("error(\"Cannot write file " + dir + "/missing/grid.csv\")"),
            std::string::npos);
}

TEST_F(Surface2DTest, AnUnknownControlIsReported) {
  const Window win = open_x_by_rain();
  tk.send(win, Event::button(99));
  EXPECT_NE(tk.transcript().find("error(\"Unrecognized control in \"WIN_515\"\")"),
            std::string::npos)
      << tk.transcript_of("error");
}

}  // namespace
}  // namespace nevra
