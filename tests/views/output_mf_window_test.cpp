// The Edit Output Membership Functions window: the same implementation as
// the input window with one point per membership function; these tests
// cover what differs.
#include <gtest/gtest.h>

#include "editors/membership_function_window.h"
#include "resources/win_501_502_membership_functions.h"
#include "views_fixture.h"

namespace nevra {
namespace {

using namespace win_502;
using mf_grid::name_field;
using mf_grid::point_field;

// Each test starts with two outputs already in the knowledge base and then calls open(). Tests may
// leave the window open, since the ViewsTest destructor closes the task window and with it
// whatever is still open.
class OutputMfTest : public ViewsTest {
 protected:
  // The two outputs differ in number of singletons (three and two) and in range, and z starts
  // below zero. A window that kept the rows or range of the output shown before would therefore
  // fail.
  OutputMfTest() {
    add_output("y", 0, 100, {0, 50, 100});
    add_output("z", -10, 10, {-10, 0});
  }
  // Draws the window once before returning it. The check for Window::none is an EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  Window open() {
    open_output_mf_window(app);
    const Window win = tk.find(502);
    EXPECT_NE(win, Window::none);
    tk.update(win);
    return win;
  }
};

// Positions are drawn two pixels per scaled unit from x = 20: 50 of 0..100 scales to 128, giving
// 20 + 2 * 128 = 276, and 100 scales to 255, giving 530. The selected singleton at 0 comes last,
// in black xor mode, with a square handle reaching 4 pixels to each side of x = 20.
TEST_F(OutputMfTest, SingletonsAreVerticalLinesWithTheSelectedOneHighlighted) {
  const Window win = open();
  const std::string drawn = redraw(win);
  EXPECT_EQ(excerpt(drawn, "set_cpen(WIN_502,2,solid,solid,#FF0000)", "draw_oval"),
            "set_cpen(WIN_502,2,solid,solid,#FF0000)\n"
            "move_to(WIN_502,(276,138))\ndraw_line(WIN_502,(276,138)->(276,10))\n"
            "set_draw_mode(WIN_502,copy)\n"
            "set_cpen(WIN_502,2,solid,solid,#FF0000)\n"
            "move_to(WIN_502,(530,138))\ndraw_line(WIN_502,(530,138)->(530,10))\n"
            "draw_text(WIN_502,4,18,\"1\")\n"
            "draw_text(WIN_502,4,138,\"0\")\n"
            "draw_text(WIN_502,16,153,\"0\")\n"
            "draw_text(WIN_502,144,153,\"25.00\")\n"
            "draw_text(WIN_502,272,153,\"50.00\")\n"
            "draw_text(WIN_502,400,153,\"75.00\")\n"
            "draw_text(WIN_502,516,153,\"100\")\n"
            "set_draw_mode(WIN_502,xor)\n"
            "set_cpen(WIN_502,2,solid,solid,#000000)\n"
            "move_to(WIN_502,(20,138))\ndraw_line(WIN_502,(20,138)->(20,10))\n"
            "set_draw_mode(WIN_502,xor)\n"
            "set_cpen(WIN_502,2,solid,solid,#000000)\n"
            "set_std_cbrush(WIN_502,hollow)\n"
            "draw_rect(WIN_502,(16,10,24,18))\n"
            "set_draw_mode(WIN_502,copy)\n"
            "set_cpen(WIN_502,2,solid,solid,#000000)\n"
            "set_std_cbrush(WIN_502,hollow)\n");
  EXPECT_NE(drawn.find("draw_oval(WIN_502,(168,230,176,238))"), std::string::npos);
  // y has three singletons, so just the first three of the eight rows show.
  for (int m = 0; m < 8; ++m) {
    EXPECT_EQ(tk.visible(win, name_field(m)), m < 3) << m;
    EXPECT_EQ(tk.visible(win, point_field(m, 0)), m < 3) << m;
  }
  EXPECT_EQ(tk.scroll_range(win, kScroll), std::pair(0, 100));
  EXPECT_EQ(tk.text(win, kUnits), "V");
}

TEST_F(OutputMfTest, APositionOutsideTheRangeIsSilentlyReplaced) {
  const Window win = open();
  for (const char* typed : {"120", "-1"}) {
    tk.focus(win, point_field(1, 0));
    tk.type(win, point_field(1, 0), typed);
    // The entry is checked when the focus leaves the field, so the log is cleared just before that
    // and would hold any message it caused.
    tk.clear_log();
    tk.focus(win, name_field(0));
    EXPECT_EQ(tk.transcript_of("note("), "");
    EXPECT_EQ(tk.text(win, point_field(1, 0)), "50") << typed;
    // Focusing a name field does not move the selection: the value is still that of the second
    // singleton, not the 0 of the first.
    EXPECT_EQ(tk.text(win, kValue), "50");
  }
  // 0 is below the second singleton and equal to the first, yet it is kept: singletons need not be
  // in order or distinct.
  tk.focus(win, point_field(2, 0));
  tk.type(win, point_field(2, 0), "0");
  tk.focus(win, point_field(0, 0));
  EXPECT_EQ(tk.text(win, point_field(2, 0)), "0") << "any position of the range will do";
}

TEST_F(OutputMfTest, APressAnywhereInTheHeightSelectsTheNearSingletonAndDragsIt) {
  const Window win = open();
  for (const int v : {1, 74, 147}) {
    // A press 9 pixels off the line selects it without moving it. Were the position taken from x =
    // 285, it would be about 52 instead of 50.
    tk.mouse(win, EventKind::mouse_down, 276 + 9, v);
    EXPECT_EQ(tk.scroll_pos(win, kScroll), 50) << v;
    tk.mouse(win, EventKind::mouse_up, 276 + 9, v);
  }
  tk.mouse(win, EventKind::mouse_down, 530 - 9, 148);  // below the band: keeps MID
  // Moves far beyond either edge stop at the ends of the range, 100 and 0.
  tk.mouse(win, EventKind::mouse_move, 900, 60);
  EXPECT_EQ(tk.text(win, point_field(1, 0)), "100");
  tk.mouse(win, EventKind::mouse_move, -900, 60);
  EXPECT_EQ(tk.text(win, point_field(1, 0)), "0");
  tk.mouse(win, EventKind::mouse_up, 0, 60);
  EXPECT_EQ(tk.text(win, point_field(2, 0)), "100");
}

TEST_F(OutputMfTest, DragAndReturnRestoresEveryPixel) {
  const Window win = open();
  tk.mouse(win, EventKind::mouse_down, 276, 60);
  // Taken after the press, because selecting another singleton already changes the picture; from
  // here on the drag alone can make a difference.
  const Raster before = tk.raster(win);
  tk.mouse(win, EventKind::mouse_move, 100, 60);
  EXPECT_GT(tk.raster(win).count_different(before), 0);
  tk.mouse(win, EventKind::mouse_move, 276, 60);
  tk.mouse(win, EventKind::mouse_up, 276, 60);
  EXPECT_EQ(tk.raster(win).count_different(before), 0);
}

TEST_F(OutputMfTest, StoreWritesBothOutputsAndRecomputesTheirPositions) {
  const Window win = open();
  tk.scroll(win, kScroll, ScrollAction::page_down);  // LOW: 10
  // Choosing z must keep the edit made to y in the working copy, as both are stored together
  // below.
  tk.choose(win, kSelector, 1);
  EXPECT_EQ(tk.scroll_range(win, kScroll), std::pair(-10, 10));
  EXPECT_FALSE(tk.visible(win, point_field(2, 0)));
  tk.scroll(win, kScroll, ScrollAction::page_down);  // page step 2
  tk.press(win, kStore);
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(kb.modified, 1);
  EXPECT_EQ(kb.output_mf_point(0, 0, 0), 10);
  // 10 of 0..100 is 25.5 of 255, which rounds up to 26.
  EXPECT_EQ(kb.output_mf_scaled(0, 0, 0), 26);
  EXPECT_EQ(kb.output_mf_point(1, 0, 0), -8);
  EXPECT_EQ(kb.output_mf_scaled(1, 0, 0), to_scaled(-8, -10, 10));
  EXPECT_EQ(kb.output_mf_point(0, 1, 0), 50);
}

TEST_F(OutputMfTest, TheUnitsFollowTheChosenOutput) {
  // The fixture gives every output "V", so one has to differ before the window opens for the
  // switch to be visible.
  kb.set_output_units(1, "A");
  const Window win = open();
  for (const auto& [chosen, units] : {std::pair(1, "A"), std::pair(0, "V"), std::pair(1, "A")}) {
    tk.choose(win, kSelector, chosen);
    EXPECT_EQ(tk.text(win, kUnits), units) << "output " << chosen;
  }
}

// Store writes the whole working copy: the hidden singletons of an output
// as they were when the window opened, even if the knowledge base changed
// since, and the cleared state into every output slot not in use.
TEST_F(OutputMfTest, StoreWritesAllEightSlotsOfEveryOutput) {
  // Each slot gets its own name and position, such as 30 for slot 3, so that slots stored in the
  // wrong place would show.
  for (int m = 3; m < kMaxOutputMfs; ++m) {  // hidden singletons of y
    kb.set_output_mf_name(0, m, "Hidden" + std::to_string(m));
    kb.set_output_mf_point(0, m, 0, static_cast<std::int16_t>(10 * m));
  }
  for (int o = 2; o < kMaxOutputs; ++o)  // stale outputs beyond the count
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      kb.set_output_mf_name(o, m, "Stale");
      kb.set_output_mf_point(o, m, 0, 77);
    }
  // Copied just before opening, this is the state the working copy should hold for the hidden
  // slots.
  const KnowledgeBase opened = kb;
  const Window win = open();
  for (int m = 3; m < kMaxOutputMfs; ++m) {  // another window changes them meanwhile
    kb.set_output_mf_name(0, m, "Later");
    kb.set_output_mf_point(0, m, 0, 99);
  }
  tk.press(win, kStore);
  for (int m = 0; m < kMaxOutputMfs; ++m) {
    EXPECT_STREQ(kb.output_mf_name(0, m), opened.output_mf_name(0, m)) << m;
    EXPECT_EQ(kb.output_mf_point(0, m, 0), opened.output_mf_point(0, m, 0)) << m;
  }
  // Only outputs 0 and 1 are in use; a cleared slot has the name "~" and position 0.
  for (int o = 2; o < kMaxOutputs; ++o)
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      EXPECT_STREQ(kb.output_mf_name(o, m), "~") << o << m;
      EXPECT_EQ(kb.output_mf_point(o, m, 0), 0) << o << m;
    }
}

TEST_F(OutputMfTest, CloseLeavesTheKnowledgeBaseAndItsFlag) {
  // Copied before opening, so that a change made by opening alone would also be caught.
  const KnowledgeBase before = kb;
  const Window win = open();
  // Gives Close an edit to discard.
  tk.scroll(win, kScroll, ScrollAction::page_down);
  tk.press(win, kClose);
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(app.output_mf_window, Window::none);
  EXPECT_EQ(kb, before);
}

TEST_F(OutputMfTest, ControlsItDoesNotHandleAreReportedWithItsOwnName) {
  const Window win = open();
  for (int id : {kValue, kUnits, kMfHeading, kPointHeading, 17 + 8}) {
    // Cleared for each control, so that the transcript must be exactly one error line.
    tk.clear_log();
    tk.send(win, Event::button(id));
    EXPECT_EQ(tk.transcript(), "error(\"Unrecognized control in \"WIN_502\"\")\n") << id;
  }
  tk.clear_log();
  tk.send(win, Event::edit_focus(point_field(0, 1), true));  // no such field here
  EXPECT_EQ(tk.transcript(), "error(\"Unrecognized control in \"WIN_502\"\")\n");
}

}  // namespace
}  // namespace nevra
