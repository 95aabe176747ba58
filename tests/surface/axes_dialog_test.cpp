// The axes dialog: its lists, the order of the constant questions, cancel,
// and the surface it computes.
#include <gtest/gtest.h>

#include "inference/control_surface.h"
#include "surface_fixture.h"
#include "views/control_surface_window.h"

namespace nevra {
namespace {

using Names = std::vector<std::string>;

TEST_F(SurfaceTest, AxesDialogListsTheVariablesWithNothingSelected) {
  add_three_of_each();
  // The lists can be inspected only while the dialog is open, so the checks run inside its driver.
  // Cancelling afterwards means no constants need to be queued.
  tk.queue_dialog(kSurfaceAxesDialogId, [](ScriptedToolkit& t, Window dlg) {
    EXPECT_EQ(t.selection(dlg, surface_axes::kInputList), -1);
    EXPECT_EQ(t.selection(dlg, surface_axes::kOutputList), -1);
    t.press(dlg, surface_axes::kCancel);
  });
  open_control_surface(app);
  EXPECT_EQ(tk.transcript_of("show("), "show(DLG_105,1)\n");
  // The search text stops before any closing parenthesis because list_add lines continue with a
  // comma. The old lines are cleared first, and the additions sit between suspend and resume.
  EXPECT_EQ(tk.transcript_of("DLG_105:5"),
            "list_clear(DLG_105:5)\n"
            "list_suspend(DLG_105:5)\n"
            "list_add(DLG_105:5,-1,\"speed\")\n"
            "list_add(DLG_105:5,-1,\"load\")\n"
            "list_add(DLG_105:5,-1,\"temp\")\n"
            "list_resume(DLG_105:5)\n");
  EXPECT_EQ(tk.transcript_of("list_add(DLG_105:6"),
            "list_add(DLG_105:6,-1,\"valve\")\n"
            "list_add(DLG_105:6,-1,\"fan\")\n"
            "list_add(DLG_105:6,-1,\"alarm\")\n");
}

struct AxesCase {
  int input_line, output_line;  // -1: the list is left without a selection
  Names asked;
};

// GoogleTest finds this by argument lookup and prints a failing case readably instead of as raw
// bytes.
void PrintTo(const AxesCase& c, std::ostream* os) {
  *os << "lines " << c.input_line << ", " << c.output_line;
}

class ConstantOrder : public SurfaceTest, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(ConstantOrder, AsksEveryOtherInputThenEveryOtherOutputInIndexOrder) {
  add_three_of_each();
  const AxesCase& c = GetParam();
  queue_axes(c.input_line, c.output_line);
  // Three inputs and three outputs less one axis each leave two plus two questions.
  for (int q = 0; q < 4; ++q) queue_constant("0");
  open_control_surface(app);
  EXPECT_EQ(asked_names(), c.asked);
  // A list without a selection stands for its first entry, so -1 is expected to plot index 0.
  const int x = c.input_line < 0 ? 0 : c.input_line;
  const int y = c.output_line < 0 ? 0 : c.output_line;
  EXPECT_EQ(app.surface.plotted_input, x);
  EXPECT_EQ(app.surface.plotted_output, y);
  EXPECT_NE(tk.find(kSurfaceWindowId), Window::none);
}

INSTANTIATE_TEST_SUITE_P(Axes, ConstantOrder,
                         ::testing::Values(AxesCase{-1, -1, {"load", "temp", "fan", "alarm"}},
                                           AxesCase{1, 2, {"speed", "temp", "valve", "fan"}},
                                           AxesCase{2, 0, {"speed", "load", "fan", "alarm"}}));

TEST_F(SurfaceTest, ListSelectionClearedAgainMeansTheFirstEntry) {
  add_three_of_each();
  tk.queue_dialog(kSurfaceAxesDialogId, [](ScriptedToolkit& t, Window dlg) {
    t.choose(dlg, surface_axes::kInputList, 2);
    t.choose(dlg, surface_axes::kInputList, -1);
    t.press(dlg, surface_axes::kOk);
  });
  for (int q = 0; q < 4; ++q) queue_constant("0");
  open_control_surface(app);
  EXPECT_EQ(asked_names(), (Names{"load", "temp", "fan", "alarm"}));
}

TEST_F(SurfaceTest, OneInputAndOneOutputAskNoConstant) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  queue_axes(-1, -1);
  open_control_surface(app);
  EXPECT_TRUE(asked.empty());
  // Nothing left in the queues shows that the axes dialog really ran, so the empty list of
  // questions is not due to a dialog that never opened.
  EXPECT_EQ(tk.pending_answers(), 0u);
  EXPECT_NE(tk.find(kSurfaceWindowId), Window::none);
}

TEST_F(SurfaceTest, CancelStopsTheQuestionsAndOpensNoWindowButComputesTheSurface) {
  add_three_of_each();
  queue_axes(1, 0);
  queue_constant("1500");
  // The axes are "load" and "valve", so the questions would be speed, temp, fan and alarm. Speed
  // is answered with 1500 and temp is cancelled, so the last two are never asked.
  queue_constant_cancel();
  // A recognisable old content: if the surface were not recomputed after the cancel, the
  // comparison at the end would meet sevens.
  app.surface.surface.fill(7);
  open_control_surface(app);

  EXPECT_EQ(asked_names(), (Names{"speed", "temp"}));
  EXPECT_TRUE(app.surface.cancelled);
  EXPECT_EQ(app.inference.crisp_inputs[0], 1500);  // accepted before the cancel
  EXPECT_EQ(tk.find(kSurfaceWindowId), Window::none);
  EXPECT_EQ(app.surface.plotted_input, 1);
  // The expected surface is computed from a copy, so the check works on the constants as the
  // cancel left them without touching the application's own state.
  InferenceState expected_state = app.inference;
  EXPECT_EQ(app.surface.surface, compute_surface(kb, expected_state, 1, 0));
}

TEST_F(SurfaceTest, ASurfaceComputedAfterACancelShowsInEveryOpenWindow) {
  add_three_of_each();
  queue_axes(0, 0);
  for (int q = 0; q < 4; ++q) queue_constant("0");
  open_control_surface(app);
  open_surface_window(app);  // a second window on the same surface
  const std::vector<Window> windows = tk.find_all(kSurfaceWindowId);
  ASSERT_EQ(windows.size(), 2u);
  for (Window w : windows) EXPECT_NE(redraw(w).find("\"speed\t(rpm)\""), std::string::npos);

  // Forgets the first opening, so the invalidate lines counted below belong to the second one
  // alone.
  tk.clear_log();
  queue_axes(2, 1);
  // The first question is cancelled at once, so no third window opens, yet the new axes, temp and
  // fan, must reach the two windows already there.
  queue_constant_cancel();
  open_control_surface(app);
  EXPECT_EQ(tk.transcript_of("invalidate"), "invalidate(WIN_504)\ninvalidate(WIN_504)\n");
  // The same handles in the same order: the windows were redrawn, not closed and replaced.
  EXPECT_EQ(tk.find_all(kSurfaceWindowId), windows);
  for (Window w : windows) {
    const std::string drawn = redraw(w);
    EXPECT_NE(drawn.find("draw_text(WIN_504,210,296,\"temp\t(C)\")"), std::string::npos);
    EXPECT_NE(drawn.find("draw_text(WIN_504,10,138,\"fan\")"), std::string::npos);
  }
}

TEST_F(SurfaceTest, OpeningTheDialogClearsAnEarlierCancel) {
  add_input("x", "mm", 0, 100);
  add_output("y", "V", 0, 100);
  // With one input and one output there is no question that could set or reset the flag, so the
  // opening itself has to clear it.
  app.surface.cancelled = true;
  queue_axes(-1, -1);
  open_control_surface(app);
  EXPECT_FALSE(app.surface.cancelled);
  EXPECT_NE(tk.find(kSurfaceWindowId), Window::none);
}

// The axes chosen at one opening do not carry over: lists left without a
// selection at the next opening mean the first input and the first output.
TEST_F(SurfaceTest, EachOpeningStartsFromTheFirstInputAndOutput) {
  add_three_of_each();
  queue_axes(2, 1);
  for (int q = 0; q < 4; ++q) queue_constant("0");
  open_control_surface(app);
  // These stop the test early, because the second half proves something only if the first opening
  // left axes other than the first ones.
  ASSERT_EQ(app.surface.plotted_input, 2);
  ASSERT_EQ(app.surface.plotted_output, 1);

  // The recorded questions pile up from one opening to the next, so the first four must go before
  // the comparison.
  asked.clear();
  queue_axes(-1, -1);
  for (int q = 0; q < 4; ++q) queue_constant("0");
  open_control_surface(app);
  EXPECT_EQ(asked_names(), (Names{"load", "temp", "fan", "alarm"}));
  EXPECT_EQ(app.surface.plotted_input, 0);
  EXPECT_EQ(app.surface.plotted_output, 0);
}

// Cancel and the close box leave without asking or computing anything.
TEST_F(SurfaceTest, CancelAndCloseOfTheAxesDialogDoNothing) {
  add_three_of_each();
  const ScriptedToolkit::DialogDriver leave[] = {
      [](ScriptedToolkit& t, Window dlg) {
        t.press(dlg, surface_axes::kCancel);
        EXPECT_FALSE(t.is_open(dlg));
      },
      [](ScriptedToolkit& t, Window dlg) {
        t.send(dlg, Event::of(EventKind::close));
        EXPECT_FALSE(t.is_open(dlg));  // the handler closes it, not the driver's end
      },
  };
  for (const auto& driver : leave) {
    // Refilled for each driver, so a surface computed in either round would be noticed. This
    // differs from cancelling a constant question, after which the surface is still computed.
    app.surface.surface.fill(7);
    tk.queue_dialog(kSurfaceAxesDialogId, driver);
    open_control_surface(app);
    EXPECT_EQ(tk.find(kSurfaceAxesDialogId), Window::none);
    EXPECT_EQ(app.surface.surface[0], 7);
  }
  EXPECT_EQ(tk.find(kSurfaceWindowId), Window::none);
}

// Each count is used only as zero or not zero: a side that is not empty gets a single variable.
struct EmptySide {
  int inputs, outputs;
};

void PrintTo(const EmptySide& c, std::ostream* os) {
  *os << c.inputs << " inputs, " << c.outputs << " outputs";
}

class MissingVariables : public SurfaceTest, public ::testing::WithParamInterface<EmptySide> {};

TEST_P(MissingVariables, OkSaysWhatIsMissingAndComputesNothing) {
  if (GetParam().inputs) add_input("x", "mm", 0, 100);
  if (GetParam().outputs) add_output("y", "V", 0, 100);
  app.surface.surface.fill(7);
  // An index that a knowledge base with at most one input cannot offer, so finding 3 afterwards
  // shows that OK stored no axis.
  app.surface.plotted_input = 3;
  queue_axes(-1, -1);
  open_control_surface(app);
  EXPECT_EQ(tk.transcript_of("note"),
            "note(\"The control surface needs at least one input and one output.\")\n");
  EXPECT_EQ(tk.find(kSurfaceAxesDialogId), Window::none);
  EXPECT_EQ(tk.find(kSurfaceWindowId), Window::none);
  EXPECT_EQ(app.surface.surface[0], 7);
  EXPECT_EQ(app.surface.plotted_input, 3);
}

// The three ways to lack a side; one input with one output is the smallest case that works and has
// its own test above.
INSTANTIATE_TEST_SUITE_P(Empty, MissingVariables,
                         ::testing::Values(EmptySide{0, 1}, EmptySide{1, 0}, EmptySide{0, 0}));

}  // namespace
}  // namespace nevra
