// The surface window: what one update draws from the shared surface state,
// and how the window opens, closes and ignores what it does not handle.
#include <gtest/gtest.h>

#include "surface_fixture.h"
#include "views/control_surface_window.h"

namespace nevra {
namespace {

// Checks the surface window on the scripted toolkit, mostly without the dialogs that normally lead
// to it. A test adds variables, writes samples and crisp values into App, opens the window and
// asks for one update. The result is read as a transcript, compared call by call, and as a raster,
// searched for red pixels. The window draws from App's state, so that state must be set before the
// redraw. The last test runs the whole sequence of dialogs instead, with its answers queued
// beforehand.
constexpr const char* kRedPen = "set_cpen(WIN_504,2,solid,solid,#FF0000)\n";
constexpr const char* kListsStart = "draw_text(WIN_504,10,320,\"Constant Inputs\")\n";

class SurfaceWindowTest : public SurfaceTest {
 protected:
  // Every sample starts as a gap, so a test gets a curve only where it writes samples itself.
  SurfaceWindowTest() { app.surface.surface.fill(NO_OUTPUT); }

  Window open_window() {
    open_surface_window(app);
    const Window win = tk.find(kSurfaceWindowId);
    EXPECT_NE(win, Window::none);
    return win;
  }
  // The transcript of the curve: from the red pen to the constant lists.
  std::string curve_of(const std::string& drawn) {
    // An update that finds no sample to plot does not select the red pen, and the result is then
    // an empty string.
    const std::size_t from = drawn.find(kRedPen);
    if (from == std::string::npos) return "";
    return drawn.substr(from, drawn.find(kListsStart) - from);
  }
  // The columns that hold red pixels, as the first and last.
  std::pair<int, int> red_columns(Window win) {
    const Raster& r = tk.raster(win);
    // The scan goes column by column from the left, so the first hit is the leftmost red column
    // and the last hit the rightmost. With no red pixel both stay -1.
    int first = -1, last = -1;
    for (int x = 0; x < r.width(); ++x)
      for (int y = 0; y < r.height(); ++y)
        if (r.pixel(x, y) == kRed) {
          if (first < 0) first = x;
          last = x;
        }
    return {first, last};
  }
};

TEST_F(SurfaceWindowTest, WithNothingFiringDrawsAxesGridAndLabelsWithoutACurve) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  const Window win = open_window();
  EXPECT_EQ(redraw(win),
            "set_draw_ctools(WIN_504,pen=1,hollow,solid,#000000,brush=solid,#FFFFFF,mode=copy)\n"
            "draw_rect(WIN_504,(0,0,640,440))\n"
            "set_cpen(WIN_504,2,solid,solid,#0000FF)\n"
            "move_to(WIN_504,(199,10))\n"
            "draw_line(WIN_504,(199,10)->(199,267))\n"
            "draw_line(WIN_504,(199,267)->(456,267))\n"
            "set_cpen(WIN_504,1,solid,dotted,#0000FF)\n"
            "move_to(WIN_504,(232,10))\ndraw_line(WIN_504,(232,10)->(232,266))\n"
            "move_to(WIN_504,(264,10))\ndraw_line(WIN_504,(264,10)->(264,266))\n"
            "move_to(WIN_504,(296,10))\ndraw_line(WIN_504,(296,10)->(296,266))\n"
            "move_to(WIN_504,(328,10))\ndraw_line(WIN_504,(328,10)->(328,266))\n"
            "move_to(WIN_504,(360,10))\ndraw_line(WIN_504,(360,10)->(360,266))\n"
            "move_to(WIN_504,(392,10))\ndraw_line(WIN_504,(392,10)->(392,266))\n"
            "move_to(WIN_504,(424,10))\ndraw_line(WIN_504,(424,10)->(424,266))\n"
            "move_to(WIN_504,(456,10))\ndraw_line(WIN_504,(456,10)->(456,266))\n"
            "move_to(WIN_504,(200,10))\ndraw_line(WIN_504,(200,10)->(456,10))\n"
            "move_to(WIN_504,(200,42))\ndraw_line(WIN_504,(200,42)->(456,42))\n"
            "move_to(WIN_504,(200,74))\ndraw_line(WIN_504,(200,74)->(456,74))\n"
            "move_to(WIN_504,(200,106))\ndraw_line(WIN_504,(200,106)->(456,106))\n"
            "move_to(WIN_504,(200,138))\ndraw_line(WIN_504,(200,138)->(456,138))\n"
            "move_to(WIN_504,(200,170))\ndraw_line(WIN_504,(200,170)->(456,170))\n"
            "move_to(WIN_504,(200,202))\ndraw_line(WIN_504,(200,202)->(456,202))\n"
            "move_to(WIN_504,(200,234))\ndraw_line(WIN_504,(200,234)->(456,234))\n"
            "move_to(WIN_504,(200,266))\ndraw_line(WIN_504,(200,266)->(456,266))\n"
            "draw_text(WIN_504,210,296,\"x\t(mm)\")\n"
            "draw_text(WIN_504,10,138,\"y\")\n"
            "draw_text(WIN_504,10,153,\"\t(V)\")\n"
            "draw_text(WIN_504,168,18,\"100\")\n"
            "draw_text(WIN_504,168,74,\"75\")\n"
            "draw_text(WIN_504,168,138,\"50\")\n"
            "draw_text(WIN_504,168,202,\"25\")\n"
            "draw_text(WIN_504,168,266,\"0\")\n"
            "draw_text(WIN_504,196,281,\"0\")\n"
            "draw_text(WIN_504,260,281,\"25\")\n"
            "draw_text(WIN_504,324,281,\"50\")\n"
            "draw_text(WIN_504,388,281,\"75\")\n"
            "draw_text(WIN_504,440,281,\"100\")\n"
            "draw_text(WIN_504,10,320,\"Constant Inputs\")\n"
            "draw_text(WIN_504,300,320,\"Constant Outputs\")\n");
  EXPECT_EQ(red_columns(win).first, -1);
  const Raster& r = tk.raster(win);
  EXPECT_EQ(r.pixel(199, 100), kBlue);  // vertical axis, two pixels wide
  EXPECT_EQ(r.pixel(198, 100), kBlue);
  EXPECT_EQ(r.pixel(300, 267), kBlue);              // horizontal axis
  EXPECT_NE(r.pixel(232, 100), r.pixel(232, 101));  // the grid is dotted
}

// The minimum may exceed the maximum. The values are label texts in axis order, which is then not
// numerical order.
struct RangeCase {
  int min, max;
  std::vector<std::string> values;  // minimum, first quarter, mid, third quarter, maximum
};

// GoogleTest finds this overload through the namespace of RangeCase and names a failing case by
// its range, such as -7..0, instead of dumping its bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.min << ".." << c.max; }

class AxisValues : public SurfaceWindowTest, public ::testing::WithParamInterface<RangeCase> {};

// The expected values fit halving the difference, dropping the fraction and adding the result to
// the start. For -7..0 the half is 7 / 2 = 3, so the middle is -7 + 3 = -4, where halving the sum
// would give -3. The same step on -7..-4 and -4..0 gives -6 and -2.
TEST_P(AxisValues, SplitTheRangeInHalvesTruncatingTowardZero) {
  const RangeCase& c = GetParam();
  // Input and output share one range, so both axes must carry the same five labels.
  add_input("x", "mm", c.min, c.max);
  add_output("y", "V", c.min, c.max);
  const std::string drawn = redraw(open_window());
  const auto& v = c.values;
  const auto text = [](int x, int y, const std::string& s) {
    return "draw_text(WIN_504," + std::to_string(x) + "," + std::to_string(y) + ",\"" + s + "\")\n";
  };
  // Joined into one string, the ten calls must follow each other directly: the vertical axis from
  // the maximum at the top down, then the horizontal axis from the minimum at the left.
  EXPECT_NE(drawn.find(text(168, 18, v[4]) + text(168, 74, v[3]) + text(168, 138, v[2]) +
                       text(168, 202, v[1]) + text(168, 266, v[0]) + text(196, 281, v[0]) +
                       text(260, 281, v[1]) + text(324, 281, v[2]) + text(388, 281, v[3]) +
                       text(440, 281, v[4])),
            std::string::npos)
      << drawn;
}

// The range 10..3 has a negative difference: -7 / 2 is -3, which puts the middle at 7. The range
// -30000..30000 spans 60000, more than a signed 16-bit integer holds, so the difference has to be
// taken in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisValues,
    ::testing::Values(RangeCase{0, 100, {"0", "25", "50", "75", "100"}},
                      RangeCase{1, 4, {"1", "1", "2", "3", "4"}},
                      RangeCase{-7, 0, {"-7", "-6", "-4", "-2", "0"}},
                      RangeCase{10, 3, {"10", "9", "7", "5", "3"}},  // reversed range
                      RangeCase{-30000, 30000, {"-30000", "-15000", "0", "15000", "30000"}}));

// Sample s with value v is plotted at (200 + s, 265 - v), so s[10] = 100 gives (210,165). The
// samples from 14 on have values but must stay undrawn, since the curve does not resume after a
// gap.
TEST_F(SurfaceWindowTest, TheCurveStartsAtTheFirstSampleWithAValueAndStopsAtTheFirstGap) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  auto& s = app.surface.surface;
  s[10] = 100;
  s[11] = 110;
  s[12] = 120;
  for (int i = 14; i < kSurfaceSamples; ++i) s[i] = 50;  // after the gap at 13
  const Window win = open_window();
  EXPECT_EQ(curve_of(redraw(win)), std::string(kRedPen) +
                                       "move_to(WIN_504,(210,165))\n"
                                       "draw_line(WIN_504,(210,165)->(211,155))\n"
                                       "draw_line(WIN_504,(211,155)->(212,145))\n");
  EXPECT_EQ(red_columns(win), std::make_pair(209, 212));  // a pen of width 2
}

// Rows are 12 pixels apart, starting at 335. A plotted variable leaves no empty row: temp follows
// speed directly at 347, and the 50 set for load appears nowhere.
TEST_F(SurfaceWindowTest, ListsTheConstantsOfEveryVariableButTheAxes) {
  add_three_of_each();
  app.surface.plotted_input = 1;
  app.surface.plotted_output = 0;
  app.inference.crisp_inputs[0] = 1500;
  app.inference.crisp_inputs[1] = 50;
  app.inference.crisp_inputs[2] = -12;
  app.inference.crisp_outputs[1] = 40;
  app.inference.crisp_outputs[2] = 1;
  const std::string drawn = redraw(open_window());
  EXPECT_EQ(drawn.substr(drawn.find(kListsStart)),
            std::string(kListsStart) +
                "draw_text(WIN_504,10,335,\"speed\")\n"
                "draw_text(WIN_504,160,335,\"1500\")\n"
                "draw_text(WIN_504,210,335,\"rpm\")\n"
                "draw_text(WIN_504,10,347,\"temp\")\n"
                "draw_text(WIN_504,160,347,\"-12\")\n"
                "draw_text(WIN_504,210,347,\"C\")\n"
                "draw_text(WIN_504,300,320,\"Constant Outputs\")\n"
                "draw_text(WIN_504,300,335,\"fan\")\n"
                "draw_text(WIN_504,450,335,\"40\")\n"
                "draw_text(WIN_504,500,335,\"%\")\n"
                "draw_text(WIN_504,300,347,\"alarm\")\n"
                "draw_text(WIN_504,450,347,\"1\")\n"
                "draw_text(WIN_504,500,347,\"-\")\n");
}

// Both rounds use one App, so the second also shows that a new window can be opened after the
// first was closed, and that it is then alone in the list.
TEST_F(SurfaceWindowTest, CloseButtonAndCloseBoxCloseTheWindowAndForgetIt) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  const Event closers[] = {Event::button(surface_window::kClose), Event::of(EventKind::close)};
  for (const Event& e : closers) {
    const Window win = open_window();
    EXPECT_EQ(app.surface_windows, std::vector<Window>{win});
    tk.send(win, e);
    EXPECT_FALSE(tk.is_open(win));
    EXPECT_TRUE(app.surface_windows.empty());
  }
}

// The point (300,100) lies inside the plot, so the events hit the drawn area and still lead to no
// toolkit call in the transcript.
TEST_F(SurfaceWindowTest, MouseEventsDoNothing) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  const Window win = open_window();
  tk.clear_log();
  for (EventKind kind :
       {EventKind::mouse_down, EventKind::mouse_move, EventKind::mouse_up, EventKind::mouse_double})
    tk.send(win, Event::mouse_at(kind, 300, 100));
  EXPECT_EQ(tk.transcript(), "");
  EXPECT_TRUE(tk.is_open(win));
}

// Each of the three reports a control it does not know and stays open.
TEST_F(SurfaceTest, UnknownControlsAreReportedAndChangeNothing) {
  // Two inputs leave one off the axes, so one constant dialog opens; the single output is plotted
  // and needs none.
  add_input("x", "mm", 0, 100);
  add_input("w", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  // The drivers act while open_control_surface has its dialogs up, so both must be queued before
  // that call.
  tk.queue_dialog(kSurfaceAxesDialogId, [](ScriptedToolkit& t, Window dlg) {
    t.send(dlg, Event::button(surface_axes::kHeading));
    EXPECT_TRUE(t.is_open(dlg));
    t.press(dlg, surface_axes::kOk);
  });
  queue_constant_action([](ScriptedToolkit& t, Window dlg) {
    t.send(dlg, Event::button(surface_constant::kHeading));
    EXPECT_TRUE(t.is_open(dlg));
    t.send(dlg, Event::edit_text(surface_constant::kValue));  // typing: no answer
    t.press(dlg, surface_constant::kOk);
  });
  open_control_surface(app);
  const Window win = tk.find(kSurfaceWindowId);
  ASSERT_NE(win, Window::none);
  tk.send(win, Event::button(9));
  EXPECT_TRUE(tk.is_open(win));
  EXPECT_EQ(tk.transcript_of("error"),
            "error(\"Unrecognized control in \"DLG_105\"\")\n"
            "error(\"Unrecognized control in \"DLG_106\"\")\n"
            "error(\"Unrecognized control in \"WIN_504\"\")\n");
}

}  // namespace
}  // namespace nevra
