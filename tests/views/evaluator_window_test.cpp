// The Fuzzy Logic Evaluator: the two-rule example drawn and shown, the crisp
// line dragged and scrolled with its exclusive-or marks, the selectors,
// the rule list and the window's lifecycle.
#include "views/evaluator_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/win_503_evaluator.h"
#include "views_fixture.h"

namespace nevra {
namespace {

using namespace win_503;

// Drives the evaluator window through the scripted toolkit: a test fills the knowledge base, opens
// the window, sends it mouse, scroll or list events and reads back texts, drawing calls or pixels.
// The crisp inputs live in App's inference state, which tests and window both change, and a change
// made in the window evaluates the rules again and renews the texts. Positions and grades run from
// 0 to 255, with input position p drawn at x = 10 + p and output position p at 280 + p. The marks
// use exclusive-or mode, so they can move without a redraw of the plot.
constexpr const char* kRedPen = "set_cpen(WIN_503,2,solid,solid,#FF0000)";
constexpr const char* kXor = "set_draw_mode(WIN_503,xor)";

class EvaluatorTest : public ViewsTest {
 protected:
  // Opening already fills the texts, rows and scroll bar, so a test that looks only at controls
  // needs no update.
  Window open() {
    open_evaluator_window(app);
    const Window win = tk.find(503);
    EXPECT_NE(win, Window::none);
    return win;
  }
  // The two-rule example knowledge base, opened at crisp x = 30 and drawn.
  Window open_two_rule_example(int crisp = 30) {
    kb = two_rule_example_kb();
    app.inference.crisp_inputs[0] = static_cast<std::int16_t>(crisp);
    const Window win = open();
    tk.update(win);
    return win;
  }
  // The drawing calls of the input marks (and, with `output`, of the
  // output marks) in `drawn`: from their exclusive-or mode to the next pen
  // change after the grade lines.
  static std::string input_marks(const std::string& drawn) {
    // The end marker is the frame of the output plot, so the excerpt also takes in the call that
    // returns drawing to copy mode.
    return excerpt(drawn, kXor, "draw_rect(WIN_503,(276");
  }
  // The press at from_h must be near the crisp line, or no drag starts. The log is cleared after
  // the press and read before the release, so the result holds the calls of the move alone.
  std::string drag(Window win, int from_h, int to_h) {
    tk.mouse(win, EventKind::mouse_down, from_h, 40);
    tk.clear_log();
    tk.mouse(win, EventKind::mouse_move, to_h, 40);
    const std::string moved = tk.transcript();
    tk.mouse(win, EventKind::mouse_up, to_h, 40);
    return moved;
  }
};

// Crisp 30 in 0..100 is position 30 * 255 / 100, rounded to 77. A still has grade 255 there; B
// rises from 51 to 102 by 5 a step and has 26 * 5 = 130, shown as 0.5. With the outputs at 0, 128
// and 255, the weighted average is 130 * 128 / (255 + 130) = 43, which is crisp 17.
TEST_F(EvaluatorTest, TwoRuleExampleShowsGradesStrengthsAndCrispOutput) {
  const Window win = open_two_rule_example();
  const std::pair<int, const char*> texts[] = {
      {kCrispIn, "30"},         {kInGrade, "1.0"},      {kInGrade + 1, "0.5"},
      {kOutGrade, "1.0"},       {kOutGrade + 1, "0.5"}, {kOutGrade + 2, "0.0"},
      {kCrispOut, "17"},        {kRuleStrength, "1.0"}, {kInMfName + 1, "B"},
      {kOutMfName + 2, "HIGH"}, {kInputUnits, "mm"},    {kOutputUnits, "V"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(tk.text(win, id), text) << "control " << id;
  EXPECT_TRUE(tk.visible(win, kInGrade + 1));
  EXPECT_FALSE(tk.visible(win, kInMfName + 2));
  EXPECT_TRUE(tk.visible(win, kOutGrade + 2));
  EXPECT_FALSE(tk.visible(win, kOutGrade + 3));
  EXPECT_EQ(tk.scroll_range(win, kCrispScroll), std::pair(0, 100));
  EXPECT_EQ(tk.scroll_pos(win, kCrispScroll), 30);
  EXPECT_EQ(tk.lines(win, kInputSelector), std::vector<std::string>{"x"});
  EXPECT_EQ(tk.selection(win, kInputSelector), 0);
  EXPECT_EQ(tk.selection(win, kOutputSelector), 0);
}

TEST_F(EvaluatorTest, TwoRuleExampleInputPlotFrameFiguresAndMarks) {
  const Window win = open_two_rule_example();
  const std::string drawn = redraw(win);
  EXPECT_EQ(excerpt(drawn, "draw_rect(WIN_503,(6,9,270,89))", kRedPen),
            "draw_rect(WIN_503,(6,9,270,89))\n"
            "set_cpen(WIN_503,2,solid,solid,#0000FF)\n"
            "move_to(WIN_503,(9,10))\n"
            "draw_line(WIN_503,(9,10)->(9,75))\n"
            "draw_line(WIN_503,(9,75)->(266,75))\n"
            "set_cpen(WIN_503,1,solid,dotted,#0000FF)\n"
            "move_to(WIN_503,(10,10))\ndraw_line(WIN_503,(10,10)->(10,74))\n"
            "move_to(WIN_503,(42,10))\ndraw_line(WIN_503,(42,10)->(42,74))\n"
            "move_to(WIN_503,(74,10))\ndraw_line(WIN_503,(74,10)->(74,74))\n"
            "move_to(WIN_503,(106,10))\ndraw_line(WIN_503,(106,10)->(106,74))\n"
            "move_to(WIN_503,(138,10))\ndraw_line(WIN_503,(138,10)->(138,74))\n"
            "move_to(WIN_503,(170,10))\ndraw_line(WIN_503,(170,10)->(170,74))\n"
            "move_to(WIN_503,(202,10))\ndraw_line(WIN_503,(202,10)->(202,74))\n"
            "move_to(WIN_503,(234,10))\ndraw_line(WIN_503,(234,10)->(234,74))\n"
            "move_to(WIN_503,(10,9))\ndraw_line(WIN_503,(10,9)->(266,9))\n"
            "move_to(WIN_503,(10,41))\ndraw_line(WIN_503,(10,41)->(266,41))\n"
            "move_to(WIN_503,(10,73))\ndraw_line(WIN_503,(10,73)->(266,73))\n");
  // Each figure is drawn through its four corners. A has 0, 0, 77 and 153, so its rise is the
  // vertical line at x = 10; B has 51, 102, 153 and 204. Grade 0 is at y = 74 and grade 255 at y =
  // 10.
  EXPECT_EQ(excerpt(drawn, kRedPen, kXor),
            "set_cpen(WIN_503,2,solid,solid,#FF0000)\n"
            "move_to(WIN_503,(10,74))\n"
            "draw_line(WIN_503,(10,74)->(10,10))\n"
            "draw_line(WIN_503,(10,10)->(87,10))\n"
            "draw_line(WIN_503,(87,10)->(163,74))\n"
            "move_to(WIN_503,(61,74))\n"
            "draw_line(WIN_503,(61,74)->(112,10))\n"
            "draw_line(WIN_503,(112,10)->(163,10))\n"
            "draw_line(WIN_503,(163,10)->(214,74))\n"
            "draw_text(WIN_503,0,18,\"1\")\n"
            "draw_text(WIN_503,0,74,\"0\")\n"
            "draw_text(WIN_503,6,89,\"0\")\n"
            "draw_text(WIN_503,70,89,\"25\")\n"
            "draw_text(WIN_503,134,89,\"50\")\n"
            "draw_text(WIN_503,198,89,\"75\")\n"
            "draw_text(WIN_503,250,89,\"100\")\n");
  // The thick line stands at the crisp input, and a thin line for each grade runs to it from the
  // left edge: 255 at y = 10 and 130 at y = 41. Copy mode must come back afterwards, or the output
  // plot would be combined with the pixels already there.
  EXPECT_EQ(input_marks(drawn),
            "set_draw_mode(WIN_503,xor)\n"
            "set_cpen(WIN_503,2,solid,solid,#000000)\n"
            "move_to(WIN_503,(87,74))\n"
            "draw_line(WIN_503,(87,74)->(87,10))\n"
            "set_cpen(WIN_503,1,solid,solid,#000000)\n"
            "move_to(WIN_503,(10,10))\n"
            "draw_line(WIN_503,(10,10)->(87,10))\n"
            "move_to(WIN_503,(10,41))\n"
            "draw_line(WIN_503,(10,41)->(87,41))\n"
            "set_draw_ctools(WIN_503,pen=1,hollow,solid,#000000,brush=solid,#FFFFFF,mode=copy)\n");
}

TEST_F(EvaluatorTest, TwoRuleExampleOutputPlotSpikesAndMarks) {
  const Window win = open_two_rule_example();
  const std::string drawn = redraw(win);
  // The input plot uses the same red pen and exclusive-or mode earlier in the transcript, so the
  // searches have to start at the output plot's frame.
  const std::string output = drawn.substr(drawn.find("draw_rect(WIN_503,(276,9,540,89))"));
  EXPECT_EQ(excerpt(output, kRedPen, "draw_text(WIN_503,276"),
            "set_cpen(WIN_503,2,solid,solid,#FF0000)\n"
            "move_to(WIN_503,(280,74))\ndraw_line(WIN_503,(280,74)->(280,10))\n"
            "move_to(WIN_503,(408,74))\ndraw_line(WIN_503,(408,74)->(408,10))\n"
            "move_to(WIN_503,(535,74))\ndraw_line(WIN_503,(535,74)->(535,10))\n"
            "draw_text(WIN_503,270,18,\"1\")\n"
            "draw_text(WIN_503,270,74,\"0\")\n");
  // The end marker matches nothing, so the excerpt is meant to run to the end of the drawing and
  // show that no further mark follows. LOW, at position 0, gets a line of no length, and HIGH,
  // whose grade is 0, gets none. The thick line at 323 is the crisp output, 280 + 43.
  EXPECT_EQ(excerpt(output, kXor, "no such line"),
            "set_draw_mode(WIN_503,xor)\n"
            "set_cpen(WIN_503,2,solid,solid,#000000)\n"
            "move_to(WIN_503,(323,74))\n"
            "draw_line(WIN_503,(323,74)->(323,10))\n"
            "set_cpen(WIN_503,1,solid,solid,#000000)\n"
            "move_to(WIN_503,(280,10))\n"
            "draw_line(WIN_503,(280,10)->(280,10))\n"
            "move_to(WIN_503,(280,41))\n"
            "draw_line(WIN_503,(280,41)->(408,41))\n");
}

// Position 89 is crisp 34.9, rounded to 35. The text 0.9 depends on how A's slope is rounded: 255
// / 76 cut to 3 gives 255 - 12 * 3 = 219, while the exact slope would give 215 and show 0.8.
TEST_F(EvaluatorTest, DraggingTheCrispLineEvaluatesAndMovesOnlyTheMarks) {
  const Window win = open_two_rule_example();
  const std::string moved = drag(win, 87, 99);  // scaled 89: crisp 35
  EXPECT_EQ(moved.find("draw_rect"), std::string::npos) << "a drag redraws no plot";
  EXPECT_NE(moved.find("move_to(WIN_503,(99,74))"), std::string::npos);
  EXPECT_EQ(tk.text(win, kCrispIn), "35");
  EXPECT_EQ(tk.scroll_pos(win, kCrispScroll), 35);
  EXPECT_EQ(tk.text(win, kInGrade), "0.9");      // 219
  EXPECT_EQ(tk.text(win, kInGrade + 1), "0.7");  // 190
  EXPECT_EQ(tk.text(win, kCrispOut), "23");
  EXPECT_EQ(app.inference.crisp_inputs[0], 35);
  EXPECT_EQ(tk.mouse_trapped_by(), Window::none);
}

// Drawing the same marks twice in exclusive-or mode cancels them, so each move must erase exactly
// what is on screen; an erase in the wrong place would leave pixels that differ from the first
// raster. The last move ends at 87, which is position 77 and so crisp 30 again.
TEST_F(EvaluatorTest, DragAndReturnRestoresEveryPixel) {
  const Window win = open_two_rule_example();
  const Raster before = tk.raster(win);
  tk.mouse(win, EventKind::mouse_down, 88, 30);
  tk.mouse(win, EventKind::mouse_move, 150, 30);
  EXPECT_GT(tk.raster(win).count_different(before), 0);
  tk.mouse(win, EventKind::mouse_move, 40, 30);
  tk.mouse(win, EventKind::mouse_move, 87, 30);
  tk.mouse(win, EventKind::mouse_up, 87, 30);
  EXPECT_EQ(app.inference.crisp_inputs[0], 30);
  EXPECT_EQ(tk.raster(win).count_different(before), 0);
}

TEST_F(EvaluatorTest, CrispLineAtTheEndsOfTheRange) {
  const Window win = open_two_rule_example();
  const std::pair<int, const char*> ends[] = {{0, "move_to(WIN_503,(10,74))\n"},
                                              {100, "move_to(WIN_503,(265,74))\n"}};
  for (const auto& [value, line] : ends) {
    tk.clear_log();
    tk.scroll(win, kCrispScroll, ScrollAction::thumb, value);
    const std::string drawn = tk.transcript();
    EXPECT_NE(drawn.find(std::string(kXor) + "\nset_cpen(WIN_503,2,solid,solid,#000000)\n" + line),
              std::string::npos)
        << "at " << value << ":\n"
        << drawn;
  }
}

TEST_F(EvaluatorTest, DraggingBeyondThePlotClampsToTheRange) {
  const Window win = open_two_rule_example();
  drag(win, 87, -300);
  EXPECT_EQ(tk.text(win, kCrispIn), "0");
  // The first drag left the line at x = 10, so the second has to start there.
  drag(win, 10, 900);
  EXPECT_EQ(tk.text(win, kCrispIn), "100");
}

// One pixel is worth 65535 / 255 = 257 here. Unclamped, x = 2000 would mean -32768 + 1990 * 257 =
// 478662, which cut to 16 bits is 19910, so the limit must be applied before the value is
// narrowed.
TEST_F(EvaluatorTest, DraggingBeyondThePlotOfAWideRangeDoesNotWrap) {
  add_input("wide", -32768, 32767, {{-32768, -32768, 0, 32767}});
  add_output("y", 0, 100, {50});
  const Window win = open();
  tk.mouse(win, EventKind::mouse_down, 10 + app.inference.scaled_inputs[0], 40);
  tk.mouse(win, EventKind::mouse_move, 2000, 40);
  EXPECT_EQ(tk.text(win, kCrispIn), "32767");
  tk.mouse(win, EventKind::mouse_move, -2000, 40);
  EXPECT_EQ(tk.text(win, kCrispIn), "-32768");
}

TEST_F(EvaluatorTest, APressOffTheLineCapturesTheMouseButDoesNotDrag) {
  const Window win = open_two_rule_example();  // the line is at x = 87
  // These points mark the edges of the band that takes hold of the line: ten pixels to either
  // side, v = 0 and v = 84 are already outside it. The press further down, at (96,83), is just
  // inside.
  const Point presses[] = {{97, 40}, {77, 40}, {87, 0}, {87, 84}, {87, 90}};
  for (const Point p : presses) {
    tk.mouse(win, EventKind::mouse_down, p.h, p.v);
    EXPECT_EQ(tk.mouse_trapped_by(), win) << p.h << "," << p.v;
    tk.mouse(win, EventKind::mouse_move, 200, 40);
    EXPECT_EQ(tk.text(win, kCrispIn), "30") << p.h << "," << p.v;
    tk.mouse(win, EventKind::mouse_up, 200, 40);
    EXPECT_EQ(tk.mouse_trapped_by(), Window::none);
  }
  tk.mouse(win, EventKind::mouse_down, 96, 83);  // 9 pixels beside, inside the band
  // The line jumps to the mouse and does not keep its distance from the press: 112 - 10 = 102 is
  // crisp 40, although the press was 9 pixels to the right of the line.
  tk.mouse(win, EventKind::mouse_move, 112, 40);
  EXPECT_EQ(tk.text(win, kCrispIn), "40");
}

TEST_F(EvaluatorTest, PageStepIsATenthOfTheRangeButAtLeastOne) {
  // For 0..9 a tenth is 9 / 10 = 0 in whole numbers, and a step of 0 would leave the value where
  // it is, hence the minimum of 1.
  const struct {
    int min, max, step;
  } cases[] = {{0, 9, 1}, {0, 1000, 100}, {-50, 50, 10}, {0, 100, 10}};
  for (const auto& c : cases) {
    kb.clear();
    add_input("x", c.min, c.max, {{c.min, c.min, c.max, c.max}});
    app.inference.crisp_inputs[0] = static_cast<std::int16_t>(c.min);
    const Window win = open();
    tk.scroll(win, kCrispScroll, ScrollAction::page_down);
    EXPECT_EQ(app.inference.crisp_inputs[0], c.min + c.step) << c.min << ".." << c.max;
    tk.scroll(win, kCrispScroll, ScrollAction::line_down);
    tk.scroll(win, kCrispScroll, ScrollAction::page_up);
    tk.scroll(win, kCrispScroll, ScrollAction::line_up);
    EXPECT_EQ(app.inference.crisp_inputs[0], c.min) << c.min << ".." << c.max;
    tk.scroll(win, kCrispScroll, ScrollAction::line_up);
    EXPECT_EQ(app.inference.crisp_inputs[0], c.min) << "clamped at the minimum";
    // Without this the next round would raise the old window instead of opening one for the new
    // input.
    tk.press(win, kClose);
  }
}

// Three inputs of different ranges: the page step is a tenth of the range
// of the input on display, whichever was shown before it.
TEST_F(EvaluatorTest, PageStepFollowsTheSelectedInputsRange) {
  add_input("a", 0, 100, {{0, 0, 100, 100}});
  add_input("b", -1000, 1000, {{-1000, -1000, 1000, 1000}});
  add_input("c", 0, 9, {{0, 0, 9, 9}});
  add_output("y", 0, 100, {50});
  for (int i = 0; i < 3; ++i) app.inference.crisp_inputs[i] = kb.input_min(i);
  const Window win = open();
  // Input b comes up twice. It moves by 2000 / 10 = 200 from -1000 to -800, keeps that value while
  // the others are shown, and then goes on to -600.
  const struct { int input, after_page_down; } cases[] = {{1, -800}, {2, 1}, {0, 10}, {1, -600}};
  for (const auto& c : cases) {
    tk.choose(win, kInputSelector, c.input);
    tk.scroll(win, kCrispScroll, ScrollAction::page_down);
    EXPECT_EQ(app.inference.crisp_inputs[c.input], c.after_page_down) << "input " << c.input;
    EXPECT_EQ(tk.text(win, kCrispIn), std::to_string(c.after_page_down)) << "input " << c.input;
  }
  EXPECT_EQ(app.inference.crisp_inputs[0], 10) << "only the selected input moves";
  EXPECT_EQ(app.inference.crisp_inputs[2], 1);
}

// With the second input, the second output and the third rule on display,
// every change of the crisp value shows their texts, not those of the
// first input, output or rule (which read differently here: input a's MF
// is 1.0 throughout, output y stays at 20, rule 1 fires fully).
class EvaluatorSelectionTest : public EvaluatorTest {
 protected:
  // Rules 2 and 3 tie b to z, while rule 1 depends on a alone. Each rule has one IF and one THEN
  // term and so takes three list lines, which puts the number line of rule 3 at 6. The rules must
  // be in before the window opens, since opening fills the list.
  EvaluatorSelectionTest() {
    add_input("a", 0, 100, {{0, 0, 100, 100}});
    add_input("b", -1000, 1000, {{-1000, -1000, -500, 500}, {-500, 500, 1000, 1000}});
    add_output("y", 0, 100, {20, 80});
    add_output("z", -10, 10, {-8, 8});
    add_rule(antecedent_code(0, 0), consequent_code(0, 0));  // IF a IS MF1 THEN y IS S1
    add_rule(antecedent_code(1, 0), consequent_code(1, 0));  // IF b IS MF1 THEN z IS S1
    add_rule(antecedent_code(1, 1), consequent_code(1, 1));  // IF b IS MF2 THEN z IS S2
    app.inference.crisp_inputs[0] = 50;
    win = open();
    tk.choose(win, kInputSelector, 1);
    tk.choose(win, kOutputSelector, 1);
    tk.choose(win, kRuleList, 6);  // the number line of rule 3
  }
  void add_rule(std::int16_t ant, std::int16_t con) {
    const int r = kb.num_rules++;
    kb.num_rule_ants[r] = 1;
    kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, ant);
    kb.set_rule_con(r, 0, con);
  }
  Window win = Window::none;
};

TEST_F(EvaluatorSelectionTest, AChangeShowsTheSelectedInputOutputAndRule) {
  struct Case {
    const char* how;
    std::function<void()> change;
    const char *crisp_in, *in_grades[2], *out_grades[2], *crisp_out, *rule_strength;
  };
  // At b = 200, MF1 gives (500 - 200) / 1000 = 0.3 and MF2 gives 0.7. Each passes through its own
  // rule to one output function, so z is 0.3 * -8 + 0.7 * 8 = 3.2, shown as 3, and rule 3 shows
  // 0.7.
  const Case cases[] = {
      {"scrolled to 200",
       [this] { tk.scroll(win, kCrispScroll, ScrollAction::thumb, 200); },
       "200",
       {"0.3", "0.7"},
       {"0.3", "0.7"},
       "3",
       "0.7"},
      {"set by another window to -1000",
       [this] {
         // Writing the value tells the window nothing; the refresh call makes it evaluate and show
         // the new state.
         app.inference.crisp_inputs[1] = -1000;
         app.refresh_evaluator();
       },
       "-1000",
       {"1.0", "0.0"},
       {"1.0", "0.0"},
       "-8",
       "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.change();
    EXPECT_EQ(tk.text(win, kCrispIn), c.crisp_in);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(tk.text(win, kInGrade + k), c.in_grades[k]) << "input MF " << k;
      EXPECT_EQ(tk.text(win, kOutGrade + k), c.out_grades[k]) << "output MF " << k;
    }
    EXPECT_EQ(tk.text(win, kCrispOut), c.crisp_out);
    EXPECT_EQ(tk.text(win, kRuleStrength), c.rule_strength);
    EXPECT_EQ(app.inference.crisp_inputs[0], 50) << "input a keeps its value";
  }
}

TEST_F(EvaluatorTest, WithNoRuleFiringTheOutputShowsNotAvailable) {
  const Window win = open_two_rule_example(100);  // both grades 0
  EXPECT_EQ(tk.text(win, kCrispOut), "N/A");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(tk.text(win, kOutGrade + k), "0.0");
  const std::string drawn = redraw(win);
  // The crisp output line is still drawn, at 280 + 1000, far to the right of the plot's frame,
  // which ends at 540.
  EXPECT_NE(drawn.find("move_to(WIN_503,(1280,74))\ndraw_line(WIN_503,(1280,74)->(1280,10))"),
            std::string::npos);
}

TEST_F(EvaluatorTest, WithNoRulesTheListIsEmptyAndClicksChangeNothing) {
  add_input("x", 0, 100, {{0, 0, 50, 100}});
  add_output("y", 0, 100, {50});
  // With no rules, evaluation leaves slot 0 alone, so the window shows 77 / 255 as 0.3.
  app.inference.rule_strengths[0] = 77;  // as an earlier evaluation left it
  const Window win = open();
  EXPECT_TRUE(tk.lines(win, kRuleList).empty());
  EXPECT_EQ(tk.text(win, kRuleStrength), "0.3");
  tk.clear_log();
  tk.choose(win, kRuleList, -1);
  EXPECT_EQ(tk.transcript(), "");
}

TEST_F(EvaluatorTest, ChoosingATermLineSelectsItsRuleAndShowsItsStrength) {
  kb = two_rule_example_kb();
  kb.num_rules = 3;  // rule 3: IF x IS A AND x IS B THEN y IS HIGH
  kb.num_rule_ants[2] = 2;
  kb.num_rule_cons[2] = 1;
  kb.set_rule_ant(2, 0, antecedent_code(0, 0));
  kb.set_rule_ant(2, 1, antecedent_code(0, 1));
  kb.set_rule_con(2, 0, consequent_code(0, 2));
  app.inference.crisp_inputs[0] = 30;
  const Window win = open();
  EXPECT_EQ(tk.lines(win, kRuleList),
            (std::vector<std::string>{"1", "IF x IS A", "THEN y IS LOW", "2", "IF x IS B",
                                      "THEN y IS MID", "3", "IF x IS A", "AND x IS B",
                                      "THEN y IS HIGH"}));
  EXPECT_EQ(tk.selection(win, kRuleList), 0);
  tk.choose(win, kRuleList, 8);  // "AND x IS B" of rule 3
  EXPECT_EQ(tk.selection(win, kRuleList), 6);
  EXPECT_EQ(tk.text(win, kRuleStrength), "0.5");  // min(255, 130)
  tk.choose(win, kRuleList, 3);
  EXPECT_EQ(tk.text(win, kRuleStrength), "0.5");
  tk.choose(win, kRuleList, 1);
  EXPECT_EQ(tk.selection(win, kRuleList), 0);
  EXPECT_EQ(tk.text(win, kRuleStrength), "1.0");
}

TEST_F(EvaluatorTest, WithOneRuleEveryClickSelectsItsNumberLine) {
  kb = two_rule_example_kb();
  kb.num_rules = 1;
  const Window win = open();
  tk.choose(win, kRuleList, 2);
  EXPECT_EQ(tk.selection(win, kRuleList), 0);
}

TEST_F(EvaluatorTest, SwitchingVariablesRenewsRowsRangeAndPlot) {
  add_input("few", 0, 100, {{0, 0, 50, 100}});
  add_input("many", -50, 50, {{-50, -50, -25, 0}, {-25, 0, 0, 25}, {0, 25, 50, 50}});
  add_output("y", 0, 100, {0, 100});
  add_output("z", 0, 10, {5});
  app.inference.crisp_inputs[1] = 20;
  // Input few has one function and many has three, so switching must both show and hide rows. The
  // outputs y and z, with two and one, check the same for the output rows.
  const Window win = open();
  EXPECT_FALSE(tk.visible(win, kInMfName + 1));
  tk.clear_log();
  // No update is sent after this choice, so what the log holds was drawn while the choice was
  // handled.
  tk.choose(win, kInputSelector, 1);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(tk.visible(win, kInGrade + k));
  EXPECT_FALSE(tk.visible(win, kInGrade + 3));
  EXPECT_EQ(tk.scroll_range(win, kCrispScroll), std::pair(-50, 50));
  EXPECT_EQ(tk.text(win, kCrispIn), "20");
  const std::string drawn = tk.transcript();
  EXPECT_NE(drawn.find("draw_rect(WIN_503,(6,9,270,89))"), std::string::npos);
  EXPECT_EQ(drawn.find("draw_rect(WIN_503,(276"), std::string::npos) << "the output plot stays";
  EXPECT_NE(drawn.find("draw_text(WIN_503,6,89,\"-50\")"), std::string::npos);
  tk.choose(win, kInputSelector, 0);
  EXPECT_FALSE(tk.visible(win, kInGrade + 1));
  tk.choose(win, kOutputSelector, 1);
  EXPECT_FALSE(tk.visible(win, kOutGrade + 1));
  EXPECT_EQ(tk.text(win, kOutputUnits), "V");
  tk.choose(win, kOutputSelector, 0);
  EXPECT_TRUE(tk.visible(win, kOutGrade + 1));
}

TEST_F(EvaluatorTest, ReopeningShowsTheLastCrispValuesClampedIntoTheRanges) {
  kb = two_rule_example_kb();
  app.inference.crisp_inputs[0] = 250;
  app.inference.crisp_inputs[5] = -4;  // an unused input: range 0..0
  Window win = open();
  EXPECT_EQ(tk.text(win, kCrispIn), "100");
  EXPECT_EQ(app.inference.crisp_inputs[5], 0);
  tk.scroll(win, kCrispScroll, ScrollAction::thumb, 40);
  tk.send(win, Event::of(EventKind::close));
  EXPECT_FALSE(tk.is_open(win));
  EXPECT_EQ(app.evaluator_window, Window::none);
  // The crisp value is kept in App's inference state and so outlives the window; the new one
  // starts at 40.
  win = open();
  EXPECT_EQ(tk.text(win, kCrispIn), "40");
}

TEST_F(EvaluatorTest, AnEmptyKnowledgeBaseOpensDrawsAndScrollsWithoutRows) {
  const Window win = open();
  tk.update(win);
  tk.scroll(win, kCrispScroll, ScrollAction::page_down);
  // x = 10 is position 0, and the drag from there must leave the value at 0, the only one that an
  // input without a range can take.
  tk.mouse(win, EventKind::mouse_down, 10, 40);
  tk.mouse(win, EventKind::mouse_move, 200, 40);
  tk.mouse(win, EventKind::mouse_up, 200, 40);
  EXPECT_EQ(tk.text(win, kCrispIn), "0");
  for (int k = 0; k < kRows; ++k) EXPECT_FALSE(tk.visible(win, kInGrade + k));
  EXPECT_TRUE(tk.lines(win, kInputSelector).empty());
  EXPECT_EQ(tk.selection(win, kInputSelector), -1);
}

TEST_F(EvaluatorTest, OpeningAgainRaisesTheOpenWindow) {
  kb = two_rule_example_kb();
  const Window win = open();
  tk.clear_log();
  open_evaluator_window(app);
  // The single call shows that raising the window neither redraws nor refills it.
  EXPECT_EQ(tk.transcript(), "raise_window(WIN_503)\n");
  EXPECT_EQ(tk.find_all(503).size(), 1u);
  EXPECT_EQ(app.evaluator_window, win);
}

TEST_F(EvaluatorTest, AControlItDoesNotHandleIsReportedAndChangesNothing) {
  kb = two_rule_example_kb();
  const Window win = open();
  // The first three are controls the window writes text to, and a button event from one of them is
  // reported just like one from id 99.
  for (int id : {kCrispIn, kInGrade, kRuleStrength, 99}) {
    tk.clear_log();
    tk.send(win, Event::button(id));
    EXPECT_EQ(tk.transcript(), "error(\"Unrecognized control in \"WIN_503\"\")\n");
  }
  tk.clear_log();
  // An event kind the window has no use for is passed over without the error that an unknown
  // control causes.
  tk.send(win, Event::mouse_at(EventKind::mouse_double, 87, 40));
  EXPECT_EQ(tk.transcript(), "");
}

}  // namespace
}  // namespace nevra
