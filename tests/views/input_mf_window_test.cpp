// The Edit Input Membership Functions window: the bounds of a typed point,
// dragging and scrolling with exclusive-or redraws, the hit test and the
// markers, the grid rows, the units, the axis values, Store and Close.
#include <gtest/gtest.h>

#include "editors/membership_function_window.h"
#include "resources/win_501_502_membership_functions.h"
#include "views_fixture.h"

namespace nevra {
namespace {

using namespace win_501;
using mf_grid::name_field;
using mf_grid::point_field;

// Compared character for character with the log, closing newline included, so one call of the note
// and nothing else satisfies a test that expects it.
constexpr const char* kBoundsNote =
    "note(\"Memberhsip functions require that P1 < P2 < P3 < P4 and all points be within the "
    "input's range.\")\n";

// The helpers reach the window only through the toolkit's events and controls. A test sets up `kb`
// first and then calls open(), because the window edits a working copy taken when it opens.
class InputMfTest : public ViewsTest {
 protected:
  // Opens the window and draws it, as the toolkit does before the user
  // can click.
  Window open() {
    // With the window already open this call only raises it, so a test that loops over cases has
    // to end each pass with Store or Close to get a fresh window for the next one.
    open_input_mf_window(app);
    const Window win = tk.find(501);
    EXPECT_NE(win, Window::none);
    tk.update(win);
    return win;
  }
  // Types into a point field and moves the focus on, as a user would.
  void enter(Window win, int field, const char* text) {
    // The order matters: the focus selects the point, typing alone changes nothing, and leaving
    // the field is what makes the window read and check it. The name field of the first row serves
    // as the place to go.
    tk.focus(win, field);
    tk.type(win, field, text);
    tk.focus(win, name_field(0));
  }
  // The press selects the point, so `from` must lie in the band of that point: near y 135 for P1
  // and P4, near y 15 for P2 and P3. A single move carries it to `to_h`.
  void drag(Window win, Point from, int to_h) {
    tk.mouse(win, EventKind::mouse_down, from.h, from.v);
    tk.mouse(win, EventKind::mouse_move, to_h, from.v);
    tk.mouse(win, EventKind::mouse_up, to_h, from.v);
  }
  // The plot x of a value of a 0..100 input.
  static int x_of(int value) {
    // The plot is two pixels wide per scaled unit and starts at x 20. For example 40 scales to 102
    // of 255 and so lies at x 224.
    return 20 + 2 * to_scaled(static_cast<std::int16_t>(value), 0, 100);
  }
  // Black pixels in a rectangle of the client image.
  int black_in(Window win, const Rect& r) {
    // The right and bottom edges of the rectangle are not counted.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += tk.raster(win).pixel(x, y) == kBlack;
    return n;
  }
};

TEST_F(InputMfTest, ATypedPointMustLieBetweenItsNeighboursAndInTheRange) {
  // The bounds include the neighbours themselves: P2 may be 60, equal to P3, but not 70. P1 is
  // bounded below by the range's minimum and P4 above by its maximum, hence -1 and 101 are refused
  // while 100 is taken.
  const struct {
    int point;
    const char* typed;
    bool accepted;
  } cases[] = {
      {1, "70", false}, {1, "60", true},   {1, "40", true},  {0, "15", true},
      {0, "-1", false}, {3, "101", false}, {3, "100", true}, {2, "39", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("P") + std::to_string(c.point + 1) + " " + c.typed);
    kb.clear();
    add_input("x", 0, 100, {{20, 40, 60, 80}});
    const Window win = open();
    const int field = point_field(0, c.point);
    // Read before typing, since a refused entry must put this text back into the field.
    const std::string before = tk.text(win, field);
    tk.clear_log();
    enter(win, field, c.typed);
    EXPECT_EQ(tk.transcript_of("note("), c.accepted ? "" : kBoundsNote);
    const std::string shown = c.accepted ? c.typed : before;
    EXPECT_EQ(tk.text(win, field), shown);
    EXPECT_EQ(tk.text(win, kValue), shown);
    EXPECT_EQ(tk.scroll_pos(win, kScroll), std::stoi(shown));
    // Storing checks that a refused value did not reach the working copy either; it also closes
    // the window for the next case.
    tk.press(win, kStore);
    EXPECT_EQ(kb.input_mf_point(0, 0, c.point), std::stoi(shown));
  }
}

// A field shows what was read from it, as the value and the plot do:
// "abc" reads as 0 and then shows 0. Store reads every field so too.
TEST_F(InputMfTest, APointFieldShowsTheValueAsRead) {
  // The number is read from the front of the text: leading blanks and a plus sign are accepted and
  // reading stops at the first other character. All the results lie within P1's bounds 0..40, so
  // no refusal interferes.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"abc", "0"}, {"12x", "12"}, {" 7", "7"}, {"+5", "5"}, {"30", "30"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    kb.clear();
    add_input("x", 0, 100, {{20, 40, 60, 80}});
    const Window win = open();
    enter(win, point_field(0, 0), c.typed);
    EXPECT_EQ(tk.text(win, point_field(0, 0)), c.shown);
    EXPECT_EQ(tk.text(win, kValue), c.shown);
    // This field is never left, so Store itself has to read it. It takes the 9 as read, although
    // P3 stands at 60.
    tk.type(win, point_field(0, 3), "9x9");
    tk.press(win, kStore);
    EXPECT_EQ(kb.input_mf_point(0, 0, 3), 9);
    EXPECT_EQ(tk.text(win, point_field(0, 3)), "9");
  }
}

TEST_F(InputMfTest, FocusingAPointFieldSelectsItsPointAndBounds) {
  add_input("x", 0, 100, {{20, 40, 60, 80}, {10, 30, 50, 70}});
  const Window win = open();
  tk.focus(win, point_field(1, 2));  // P3 of the second
  // P3 may move between its neighbours in the same function, P2 at 30 and P4 at 70. The scroll bar
  // takes these as its range.
  EXPECT_EQ(tk.scroll_range(win, kScroll), std::pair(30, 70));
  EXPECT_EQ(tk.text(win, kValue), "50");
  tk.clear_log();
  tk.type(win, point_field(1, 2), "55");  // typed text alone changes nothing
  EXPECT_EQ(tk.transcript(), "");
}

TEST_F(InputMfTest, DraggingStopsAtTheBoundsOfThePressedPoint) {
  add_input("x", 0, 100, {{20, 40, 60, 80}});
  const Window win = open();
  // P4 starts at x 428 and has no right neighbour, so the end of the range stops it at 100.
  drag(win, {x_of(80), 135}, 2000);  // P4 far right
  EXPECT_EQ(tk.text(win, point_field(0, 3)), "100");
  // P2 starts at x 224. The pointer ends far left of the plot, but the point stops on P1 and the
  // two share the value 20.
  drag(win, {x_of(40), 15}, -500);  // P2 left of P1
  EXPECT_EQ(tk.text(win, point_field(0, 1)), "20");
  EXPECT_EQ(tk.text(win, kValue), "20");
  // The release of the button must also give up the mouse, or other windows would get no more
  // mouse events.
  EXPECT_EQ(tk.mouse_trapped_by(), Window::none);
  tk.press(win, kStore);
  EXPECT_EQ(kb.input_mf_point(0, 0, 1), 20);
  EXPECT_EQ(kb.input_mf_point(0, 0, 3), 100);
}

TEST_F(InputMfTest, ScrollingMovesTheSelectedPointByLinesAndPages) {
  // `step` is one page, a tenth of the input's range in whole numbers: 10 for 100, 1 for 15 and
  // 100 for 1000.
  const struct {
    int max;
    std::vector<int> points;
    int step;
  } cases[] = {
      {100, {0, 50, 60, 100}, 10}, {15, {0, 10, 12, 15}, 1}, {1000, {0, 500, 600, 1000}, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    kb.clear();
    kb.num_inputs = 0;
    add_input("x", 0, c.max, {{c.points[0], c.points[1], c.points[2], c.points[3]}});
    const Window win = open();
    // A new window has P1 of the first function selected, so the scroll bar moves that point. With
    // a range of 100 it goes to 10 by the page, 11 by the line and back to 9 by two lines.
    tk.scroll(win, kScroll, ScrollAction::page_down);
    EXPECT_EQ(tk.text(win, kValue), std::to_string(c.step));
    tk.scroll(win, kScroll, ScrollAction::line_down);
    EXPECT_EQ(tk.text(win, point_field(0, 0)), std::to_string(c.step + 1));
    tk.scroll(win, kScroll, ScrollAction::line_up);
    tk.scroll(win, kScroll, ScrollAction::line_up);
    EXPECT_EQ(tk.text(win, point_field(0, 0)), std::to_string(c.step - 1));
    EXPECT_EQ(tk.text(win, kValue), std::to_string(c.step - 1));
    EXPECT_EQ(tk.scroll_pos(win, kScroll), c.step - 1);
    // The thumb gives a position instead of a step, and it is clamped too: with P2 at 50, position
    // 55 becomes 50.
    tk.scroll(win, kScroll, ScrollAction::thumb_track, c.points[1] + 5);  // clamped to P2
    EXPECT_EQ(tk.text(win, kValue), std::to_string(c.points[1]));
    // A page back from P2 leaves the point inside its bounds, so the thumb position of -3 has to
    // bring it down to the minimum itself.
    tk.scroll(win, kScroll, ScrollAction::page_up);
    tk.scroll(win, kScroll, ScrollAction::thumb, -3);
    EXPECT_EQ(tk.scroll_pos(win, kScroll), 0);
    tk.scroll(win, kScroll, ScrollAction::line_up);
    EXPECT_EQ(tk.text(win, kValue), "0") << "clamped at the minimum";
    tk.press(win, kClose);
  }
}

TEST_F(InputMfTest, AxisValuesShowTheQuartersOfTheRange) {
  // The two ends are written as whole numbers and the quarters between them with two decimals. For
  // -5..5 the step is 2.5, which gives -2.50, 0.00 and 2.50.
  const struct {
    int min, max;
    const char* labels;
  } cases[] = {
      {0, 100,
       "draw_text(WIN_501,16,153,\"0\")\ndraw_text(WIN_501,144,153,\"25.00\")\n"
       "draw_text(WIN_501,272,153,\"50.00\")\ndraw_text(WIN_501,400,153,\"75.00\")\n"
       "draw_text(WIN_501,516,153,\"100\")\n"},
      {-5, 5,
       "draw_text(WIN_501,16,153,\"-5\")\ndraw_text(WIN_501,144,153,\"-2.50\")\n"
       "draw_text(WIN_501,272,153,\"0.00\")\ndraw_text(WIN_501,400,153,\"2.50\")\n"
       "draw_text(WIN_501,516,153,\"5\")\n"},
  };
  for (const auto& c : cases) {
    kb.clear();
    kb.num_inputs = 0;
    add_input("x", c.min, c.max, {{c.min, c.min, c.max, c.max}});
    const Window win = open();
    redraw(win);
    // All axis values are drawn at y 153, so this filter picks them out of the whole redraw.
    EXPECT_EQ(tk.transcript_of(",153,"), c.labels);
    tk.press(win, kClose);
  }
}

TEST_F(InputMfTest, OnlyTheRowsAndTrapezoidsOfTheInputsMembershipFunctionsShow) {
  add_input("three", 0, 100, {{0, 0, 10, 20}, {10, 20, 30, 40}, {30, 40, 50, 60}});
  add_input(
      "five", 0, 100,
      {{0, 0, 10, 20}, {10, 20, 30, 40}, {30, 40, 50, 60}, {50, 60, 70, 80}, {70, 80, 90, 100}});
  const Window win = open();
  // Each input has eight rows of controls at most; those past its number of functions are hidden.
  // The name and the first and last point stand for the row.
  for (int m = 0; m < 8; ++m)
    for (int id : {name_field(m), point_field(m, 0), point_field(m, 3)})
      EXPECT_EQ(tk.visible(win, id), m < 3) << "control " << id;
  const std::string plain =
      excerpt(redraw(win), "set_cpen(WIN_501,2,solid,solid,#FF0000)", "draw_text(WIN_501,4,18");
  // The values become x positions by rounding: 10 scales to 25.5, becomes 26 and lies at x 72. The
  // second function, 10 20 30 40, therefore runs through x 72, 122, 174 and 224, between y 138 for
  // zero and y 10 for full membership.
  EXPECT_EQ(plain,
            "set_cpen(WIN_501,2,solid,solid,#FF0000)\n"
            "move_to(WIN_501,(72,138))\n"
            "draw_line(WIN_501,(72,138)->(122,10))\n"
            "draw_line(WIN_501,(122,10)->(174,10))\n"
            "draw_line(WIN_501,(174,10)->(224,138))\n"
            "set_draw_mode(WIN_501,copy)\n"
            "set_cpen(WIN_501,2,solid,solid,#FF0000)\n"
            "move_to(WIN_501,(174,138))\n"
            "draw_line(WIN_501,(174,138)->(224,10))\n"
            "draw_line(WIN_501,(224,10)->(276,10))\n"
            "draw_line(WIN_501,(276,10)->(326,138))\n")
      << "the second and third plain, the selected first one not";
  // The rows are reused for the other input, so two more must appear and be filled, and they must
  // disappear again on the way back.
  tk.choose(win, kSelector, 1);
  for (int m = 0; m < 8; ++m) EXPECT_EQ(tk.visible(win, name_field(m)), m < 5) << m;
  EXPECT_EQ(tk.text(win, point_field(4, 3)), "100");
  tk.choose(win, kSelector, 0);
  EXPECT_FALSE(tk.visible(win, point_field(3, 1)));
}

// On a 0..255 input a point's x is 20 + 2 * its value.
class InputMfHitTest : public InputMfTest {
 protected:
  InputMfHitTest() {
    // The points of the first function lie at x 40, 60, 80 and 100, those of the second at x 112,
    // 140, 160 and 180. P4 of the first and P1 of the second are close enough to compete for one
    // press.
    add_input("x", 0, 255, {{10, 20, 30, 40}, {46, 60, 70, 80}});
    app.plots.plot_in_scaled[0][2][0] = 43;  // a hidden slot's stale entry
    win = open();
  }
  // The field of the point a press selects: the press shows its value there.
  int press_selects(int h, int v) {
    // The log is cleared so that only this press counts. The first title set on a control names
    // the selected point's field, and its number follows the colon. The result is 0 if the press
    // set no title.
    tk.clear_log();
    tk.mouse(win, EventKind::mouse_down, h, v);
    tk.mouse(win, EventKind::mouse_up, h, v);
    const std::string log = tk.transcript_of("set_title(WIN_501:");
    const std::size_t colon = log.find(':');
    return colon == std::string::npos ? 0 : std::stoi(log.substr(colon + 1));
  }
  Window win;
};

TEST_F(InputMfHitTest, TheNearestCandidateOfTheBandWinsAndTiesGoToTheFirst) {
  // P4 of the first at x 100, P1 of the second at x 112.
  EXPECT_EQ(press_selects(107, 140), point_field(1, 0)) << "5 from its P1, 7 from P4";
  // At x 106 both points are 6 away, and the one of the earlier function wins.
  EXPECT_EQ(press_selects(106, 140), point_field(0, 3)) << "a tie";
  EXPECT_EQ(press_selects(78, 1), point_field(0, 2)) << "top band: P3 of the first at 80";
  // P1 of the second lies exactly at x 112, but only P2 and P3 count in the top band. The nearest
  // of those are 28 and 32 away, so the selection from the press before stays.
  EXPECT_EQ(press_selects(112, 19), point_field(0, 2)) << "P1 is no top-band candidate";
}

TEST_F(InputMfHitTest, AMissKeepsTheSelectionAndStillDragsIt) {
  EXPECT_EQ(press_selects(100, 147), point_field(0, 3));
  // The marker of P4 covers x 96..104 and y 130..138. These places lie to the left of it, below it
  // and above it.
  for (const Point p : {Point{90, 140}, Point{100, 148}, Point{100, 20}, Point{100, 128}}) {
    EXPECT_EQ(press_selects(p.h, p.v), point_field(0, 3)) << p.h << "," << p.v;
  }
  tk.mouse(win, EventKind::mouse_down, 90, 140);
  // The bands matter only for the press; during the drag the height of the pointer is ignored, and
  // y 70 lies between them.
  tk.mouse(win, EventKind::mouse_move, 107, 70);
  EXPECT_EQ(tk.text(win, point_field(0, 3)), "43");  // (107 - 20) / 2 toward zero
  tk.mouse(win, EventKind::mouse_move, 20, 70);
  EXPECT_EQ(tk.text(win, point_field(0, 3)), "30") << "clamped at P3";
  tk.mouse(win, EventKind::mouse_up, 20, 70);
}

TEST_F(InputMfHitTest, HiddenSlotsCannotBeHit) {
  EXPECT_EQ(press_selects(100, 140), point_field(0, 3));
  // This x is 6 away from P4 of the first and 6 from P1 of the second, but 0 from the stale entry,
  // which would win if hidden slots were searched.
  EXPECT_EQ(press_selects(106, 135), point_field(0, 3)) << "slot 2's stale P1 lies at 106";
}

// The marker of P1 and P4 sits on the bottom row of the plot (y 130..138),
// that of P2 and P3 on the top row (y 10..18), each in the band where a
// press grabs its point: a press on a marker's middle selects its point.
TEST_F(InputMfHitTest, EachPointsMarkerSitsInTheRowWhereAPressGrabsIt) {
  const struct {
    int point;
    int top;
  } cases[] = {{0, 130}, {1, 10}, {2, 10}, {3, 130}};
  const int second[] = {46, 60, 70, 80};  // the second function's points
  for (const auto& c : cases) {
    SCOPED_TRACE("P" + std::to_string(c.point + 1));
    // For P1 of the second, 46, this is x 112, and its marker covers x 108..116 and y 130..138.
    const int x = 20 + 2 * second[c.point];
    tk.clear_log();
    tk.focus(win, point_field(1, c.point));
    const std::string marker = "draw_rect(WIN_501,(" + std::to_string(x - 4) + "," +
                               std::to_string(c.top) + "," + std::to_string(x + 4) + "," +
                               std::to_string(c.top + 8) + "))";
    EXPECT_NE(tk.transcript().find(marker), std::string::npos) << marker;
    // The selection is moved away first. A press that misses keeps the old selection, so without
    // this step the check below would pass even if the marker could not be grabbed.
    tk.focus(win, point_field(0, 0));
    EXPECT_EQ(press_selects(x, c.top + 4), point_field(1, c.point));
  }
}

TEST_F(InputMfTest, DragAndReturnRestoresEveryPixel) {
  add_input("x", 0, 100, {{20, 40, 60, 80}, {0, 0, 30, 60}});
  const Window win = open();
  // The copy of the pixels is taken after the press, because the press itself changes the picture.
  tk.mouse(win, EventKind::mouse_down, x_of(60), 12);  // selects and redraws
  const Raster before = tk.raster(win);
  // This is about 75, inside P3's bounds 40..80. The next move, to x 150, would be about 25 and is
  // clamped at 40, so both a free and a clamped position are drawn and erased.
  tk.mouse(win, EventKind::mouse_move, 400, 12);
  EXPECT_GT(tk.raster(win).count_different(before), 0);
  tk.mouse(win, EventKind::mouse_move, 150, 12);
  tk.mouse(win, EventKind::mouse_move, x_of(60), 12);
  tk.mouse(win, EventKind::mouse_up, x_of(60), 12);
  EXPECT_EQ(tk.text(win, point_field(0, 2)), "60");
  // Drawing the same shape twice with exclusive-or gives back the old pixels, so each move must
  // erase exactly what the one before it drew. One line drawn an odd number of times would show up
  // here.
  EXPECT_EQ(tk.raster(win).count_different(before), 0);
}

TEST_F(InputMfTest, TheSelectionOvalMovesWithTheSelection) {
  add_input("x", 0, 100, {{20, 40, 60, 80}, {0, 0, 30, 60}});
  const Window win = open();
  // The ovals stand in a grid, 64 pixels apart from point to point and 22 from row to row. P3 of
  // the second function is two columns and one row away from P1 of the first.
  const Rect first{168, 230, 176, 238}, moved{168 + 64 * 2, 230 + 22, 176 + 64 * 2, 238 + 22};
  EXPECT_GT(black_in(win, first), 0);
  tk.focus(win, point_field(1, 2));
  EXPECT_EQ(black_in(win, first), 0) << "the old oval is erased";
  EXPECT_GT(black_in(win, moved), 0);
}

TEST_F(InputMfTest, CreationClampsTheShownValueButNotTheStoredPoint) {
  // P1 at 5 lies below the input's minimum of 10. The value and the scroll bar cannot show it and
  // stand at 10, while the field keeps the 5.
  add_input("x", 10, 100, {{5, 20, 30, 40}});
  const Window win = open();
  EXPECT_EQ(tk.text(win, kValue), "10");
  EXPECT_EQ(tk.scroll_pos(win, kScroll), 10);
  EXPECT_EQ(tk.scroll_range(win, kScroll), std::pair(10, 20));
  EXPECT_EQ(tk.text(win, point_field(0, 0)), "5");
  EXPECT_EQ(tk.text(win, kUnits), "mm");
  EXPECT_EQ(tk.selection(win, kSelector), 0);
}

// The units shown are those of the input on display, after every change
// of input and after a refused one.
TEST_F(InputMfTest, TheUnitsFollowTheChosenInput) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  add_input("b", 0, 100, {{20, 40, 60, 80}});
  add_input("c", 0, 100, {{20, 40, 60, 80}});
  kb.set_input_units(1, "cm");
  kb.set_input_units(2, "K");
  const Window win = open();
  const struct {
    int chosen;
    const char* units;
  } steps[] = {{1, "cm"}, {2, "K"}, {0, "mm"}, {2, "K"}, {1, "cm"}};
  // The steps go forward, back and past an input, so units left over from the input shown before
  // would be noticed.
  for (const auto& step : steps) {
    tk.choose(win, kSelector, step.chosen);
    EXPECT_EQ(tk.text(win, kUnits), step.units) << "input " << step.chosen;
  }
  // The name belongs to input b, the last one chosen. Its blank makes the window refuse to leave
  // that input.
  tk.type(win, name_field(0), "two words");
  tk.choose(win, kSelector, 2);  // refused: input b stays on display
  EXPECT_EQ(tk.text(win, kUnits), "cm");
}

TEST_F(InputMfTest, StoreWritesEveryInputAndRecomputesTheEncoding) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  add_input("b", 0, 200, {{0, 50, 100, 150}, {100, 120, 140, 200}});
  const KnowledgeBase before = kb;
  const Window win = open();
  tk.scroll(win, kScroll, ScrollAction::line_down);  // P1 of a: 21
  tk.type(win, name_field(0), "");
  // Changing the input reuses the same fields, so the edits of input a must be kept in the working
  // copy at this point. The checks after Store look for them.
  tk.choose(win, kSelector, 1);
  EXPECT_EQ(tk.text(win, kValue), "0");
  EXPECT_EQ(tk.text(win, name_field(1)), "MF2");
  enter(win, point_field(1, 2), "150");  // P3 of b's second
  tk.type(win, name_field(1), "Hot");
  EXPECT_EQ(kb, before) << "nothing is written before Store";
  tk.press(win, kStore);
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(app.input_mf_window, Window::none);
  EXPECT_EQ(kb.modified, 1);
  EXPECT_EQ(kb.input_mf_point(0, 0, 0), 21);
  // A name left empty is stored as a tilde, the same name that a cleared slot has.
  EXPECT_STREQ(kb.input_mf_name(0, 0), "~");
  EXPECT_EQ(kb.input_mf_point(1, 1, 2), 150);
  EXPECT_STREQ(kb.input_mf_name(1, 1), "Hot");
  // The scaled points are derived from the points and the range, so Store must recompute them or
  // the two would disagree.
  for (int i = 0; i < 2; ++i)
    for (int m = 0; m < kb.num_input_mfs[i]; ++m)
      for (int f = 0; f < 4; ++f)
        EXPECT_EQ(kb.input_mf_scaled(i, m, f), encode_input_mf(kb, i, m, f)) << i << m << f;
  // 21 * 255 / 100 is 53.55, rounded to 54.
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 0), 54);  // 21 of 0..100
}

// Store writes the whole working copy: the hidden membership functions of
// an input as they were when the window opened, even if the knowledge base
// changed since, and the cleared state into every input slot not in use.
TEST_F(InputMfTest, StoreWritesAllEightSlotsOfEveryInput) {
  add_input("a", 0, 100, {{0, 10, 20, 30}, {10, 20, 30, 40}, {20, 30, 40, 50}});
  for (int m = 3; m < kMaxInputMfs; ++m) {  // hidden functions of a
    kb.set_input_mf_name(0, m, "Hidden" + std::to_string(m));
    // The points of a slot differ from each other and from those of the next slot, 3 4 5 6 and
    // then 4 5 6 7, so a mix-up of slots or points is noticed.
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, static_cast<std::int16_t>(m + k));
  }
  for (int i = 1; i < kMaxInputs; ++i)  // stale inputs beyond the count
    for (int m = 0; m < kMaxInputMfs; ++m) {
      kb.set_input_mf_name(i, m, "Stale");
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, 77);
    }
  // Taken just before the window opens, this is the state that Store must bring back for input a,
  // over the later changes made below.
  const KnowledgeBase opened = kb;
  const Window win = open();
  for (int m = 3; m < kMaxInputMfs; ++m) {  // another window changes them meanwhile
    kb.set_input_mf_name(0, m, "Later");
    kb.set_input_mf_point(0, m, 3, 99);
  }
  tk.press(win, kStore);
  for (int m = 0; m < kMaxInputMfs; ++m) {
    EXPECT_STREQ(kb.input_mf_name(0, m), opened.input_mf_name(0, m)) << m;
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(kb.input_mf_point(0, m, k), opened.input_mf_point(0, m, k)) << m << k;
  }
  // Only one input is in use, so every slot of the others must lose its stale name and points.
  for (int i = 1; i < kMaxInputs; ++i)
    for (int m = 0; m < kMaxInputMfs; ++m) {
      EXPECT_STREQ(kb.input_mf_name(i, m), "~") << i << m;
      for (int k = 0; k < 4; ++k) EXPECT_EQ(kb.input_mf_point(i, m, k), 0) << i << m << k;
    }
}

TEST_F(InputMfTest, CloseLeavesTheKnowledgeBaseAndItsFlag) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  const KnowledgeBase before = kb;
  const Window win = open();
  tk.scroll(win, kScroll, ScrollAction::page_down);
  tk.type(win, name_field(0), "Renamed");
  tk.press(win, kClose);
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(kb, before);
  EXPECT_EQ(kb.modified, 0);
  const Window again = open();
  // The close event of the window itself must discard the edits in the same way as the Close
  // button.
  tk.send(again, Event::of(EventKind::close));
  EXPECT_FALSE(tk.is_open(again));
  EXPECT_EQ(kb, before);
}

TEST_F(InputMfTest, NamesTheFilesCannotHoldAreRefusedWithANote) {
  // The second name has 40 characters, one more than allowed. The note counts the functions from
  // 1, so the name field with index 1 is called 2.
  const struct {
    const char* typed;
    const char* note;
  } cases[] = {
      {"two words",
       "The Membership Function 2 field contains a blank: names and units cannot "
       "contain blanks."},
      {"0123456789012345678901234567890123456789",
       "The Membership Function 2 field is longer than 39 characters: please shorten it."},
  };
  for (const auto& c : cases) {
    kb.clear();
    kb.num_inputs = 0;
    add_input("a", 0, 100, {{20, 40, 60, 80}, {30, 40, 50, 60}});
    add_input("b", 0, 100, {{20, 40, 60, 80}});
    const KnowledgeBase before = kb;
    const Window win = open();
    tk.type(win, name_field(1), c.typed);
    tk.clear_log();
    tk.press(win, kStore);
    EXPECT_EQ(tk.transcript_of("note("), "note(\"" + std::string(c.note) + "\")\n");
    EXPECT_TRUE(tk.is_open(win));
    EXPECT_EQ(kb, before);
    // The selector has already moved when the window learns of the choice, so a refusal must also
    // set it back to input a.
    tk.choose(win, kSelector, 1);  // refused too: the grid still shows input a
    EXPECT_EQ(tk.selection(win, kSelector), 0);
    EXPECT_EQ(tk.text(win, point_field(1, 0)), "30");
    // After a refusal the window is still usable: correcting the name is enough for Store to
    // succeed.
    tk.type(win, name_field(1), "Fixed");
    tk.press(win, kStore);
    EXPECT_STREQ(kb.input_mf_name(0, 1), "Fixed");
  }
}

TEST_F(InputMfTest, WithoutMemoryForTheWorkingCopyTheWindowClosesAgain) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  // Makes one allocation fail, the one for the working copy; the second opening below gets its
  // memory.
  tk.fail_alloc(1);
  open_input_mf_window(app);
  EXPECT_NE(tk.transcript().find("error(\"xvt_malloc failed\")\nclose_window(WIN_501)"),
            std::string::npos);
  EXPECT_EQ(tk.find(501), Window::none);
  // The handle must be cleared as well, or the next attempt would try to raise a window that is
  // gone.
  EXPECT_EQ(app.input_mf_window, Window::none);
  const Window win = open();
  EXPECT_EQ(tk.text(win, point_field(0, 1)), "40");
}

TEST_F(InputMfTest, AnEmptyKnowledgeBaseOpensWithNoRowsAndStoresTheClearedState) {
  const Window win = open();
  for (int m = 0; m < 8; ++m) EXPECT_FALSE(tk.visible(win, name_field(m)));
  // With no function there is no point to select, drag or scroll, and none of these events may
  // touch a slot of the working copy.
  tk.mouse(win, EventKind::mouse_down, 100, 140);
  tk.mouse(win, EventKind::mouse_move, 300, 140);
  tk.mouse(win, EventKind::mouse_up, 300, 140);
  tk.scroll(win, kScroll, ScrollAction::page_down);
  EXPECT_EQ(tk.text(win, kValue), "0");
  tk.press(win, kStore);
  // Storing still counts as a change, so the expected result is a cleared knowledge base with its
  // flag set.
  KnowledgeBase cleared;
  cleared.modified = 1;
  EXPECT_EQ(kb, cleared);
}

TEST_F(InputMfTest, OpeningAgainRaisesTheOpenWindow) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  const Window win = open();
  tk.clear_log();
  open_input_mf_window(app);
  // The log holds this one line: the open window is neither created again nor filled again, and
  // edits in progress stay.
  EXPECT_EQ(tk.transcript(), "raise_window(WIN_501)\n");
  EXPECT_EQ(app.input_mf_window, win);
}

TEST_F(InputMfTest, ControlsItDoesNotHandleAreReportedOrIgnored) {
  add_input("a", 0, 100, {{20, 40, 60, 80}});
  const Window win = open();
  // A button event from a control that has no action is reported as an error, whether the control
  // exists for display only or its number is not handled.
  for (int id : {kValue, kUnits, kPointHeading + 3, 52}) {
    tk.clear_log();
    tk.send(win, Event::button(id));
    EXPECT_EQ(tk.transcript(), "error(\"Unrecognized control in \"WIN_501\"\")\n") << id;
  }
  tk.clear_log();
  // Focus on a name field selects no point, and a double click has no meaning here. Both are
  // normal events, so they pass without an error.
  tk.send(win, Event::edit_focus(name_field(0), true));
  tk.send(win, Event::mouse_at(EventKind::mouse_double, 100, 100));
  EXPECT_EQ(tk.transcript(), "");
}

}  // namespace
}  // namespace nevra
