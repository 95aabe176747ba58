// The constant dialog: what it shows, how it reads the value, and what OK,
// Cancel and the close box do.
#include <gtest/gtest.h>

#include "surface_fixture.h"

namespace nevra {
namespace {

using Names = std::vector<std::string>;

// Two inputs and two outputs; with axes 0 and 0 the dialog asks for
// input "temp" and then output "fan".
class ConstantDialogTest : public SurfaceTest {
 protected:
  // The order of these calls fixes the indexes: temp and fan are each added second, so the tests
  // reach them as crisp_inputs[1] and crisp_outputs[1].
  ConstantDialogTest() {
    add_input("speed", "rpm", 0, 3000);
    add_input("temp", "C", -40, 120);
    add_output("valve", "%", 0, 100);
    add_output("fan", "%", 10, 90);
    queue_axes(-1, -1);
  }
};

TEST_F(ConstantDialogTest, ShowsTheVariableItsRangeAndItsValueSelected) {
  app.inference.crisp_inputs[1] = -12;
  app.inference.crisp_outputs[1] = 55;
  // One answer is queued per dialog, input first and output second, and both must be in place
  // before open_control_surface, which runs the two dialogs before it returns.
  queue_constant("-12");
  queue_constant("55");
  open_control_surface(app);
  EXPECT_EQ(asked, (std::vector<AskedConstant>{{"Input", "temp", "-40 to 120 (C)", "-12"},
                                               {"Output", "fan", "10 to 90 (%)", "55"}}));
  // Both constants are asked for in the same dialog, DLG_106, so each line appears twice: shown
  // once and its text selected once for each variable.
  EXPECT_EQ(tk.transcript_of("show(DLG_106"), "show(DLG_106,1)\nshow(DLG_106,1)\n");
  EXPECT_EQ(tk.transcript_of("select_item_text"),
            "select_item_text(DLG_106:3)\nselect_item_text(DLG_106:3)\n");
}

struct OutputValueCase {
  std::int16_t crisp;
  const char* shown;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to name the parameter in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const OutputValueCase& c, std::ostream* os) { *os << c.crisp; }

class OutputValueText : public ConstantDialogTest,
                        public ::testing::WithParamInterface<OutputValueCase> {};

TEST_P(OutputValueText, AnOutputOutsideItsRangeHasNoValue) {
  app.inference.crisp_outputs[1] = GetParam().crisp;
  // 50 lies inside both temp's and fan's range, so neither dialog is held up by a range error.
  queue_constant("50");
  queue_constant("50");
  open_control_surface(app);
  // Fatal, because the next line indexes the second entry.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].value, GetParam().shown);
}

// The limits 10 and 90 count as inside the range; 9 and 91 are the nearest values outside it.
INSTANTIATE_TEST_SUITE_P(Values, OutputValueText,
                         ::testing::Values(OutputValueCase{10, "10"}, OutputValueCase{90, "90"},
                                           OutputValueCase{9, "N/A"}, OutputValueCase{91, "N/A"},
                                           OutputValueCase{392, "N/A"}));

TEST_F(ConstantDialogTest, AnInputOutsideItsRangeStillShowsItsValue) {
  // 500 is far above temp's maximum of 120, yet an input is shown as it stands where an output
  // would read N/A.
  app.inference.crisp_inputs[1] = 500;
  queue_constant("0");
  queue_constant("50");
  open_control_surface(app);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].value, "500");
}

struct TypedCase {
  const char* typed;
  std::int16_t stored;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << "\"" << c.typed << "\""; }

class TypedConstant : public ConstantDialogTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedConstant, IsReadAsAtolReadsItNarrowedTo16Bits) {
  // 99 is valid for temp but equals none of the expected results, so a dialog that stored nothing
  // would fail every case.
  app.inference.crisp_inputs[1] = 99;
  queue_constant(GetParam().typed);
  queue_constant("50");
  open_control_surface(app);
  EXPECT_EQ(app.inference.crisp_inputs[1], GetParam().stored);
  EXPECT_EQ(tk.transcript_of("error"), "");
}

// Blanks and a sign are accepted, reading stops at the first character that is not a digit, and
// text without a number gives 0. The narrowing comes before the range check: 65556 - 65536 = 20,
// which passes, while 65556 itself would exceed 120.
INSTANTIATE_TEST_SUITE_P(Texts, TypedConstant,
                         ::testing::Values(TypedCase{"  -5", -5}, TypedCase{"12abc", 12},
                                           TypedCase{"abc", 0}, TypedCase{"+7", 7},
                                           TypedCase{"\t-40", -40}, TypedCase{"65556", 20}));

struct OutOfRangeCase {
  const char* input_typed;
  const char* output_typed;
  const char* error;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
  *os << "\"" << c.input_typed << "\", \"" << c.output_typed << "\"";
}

class OutOfRange : public ConstantDialogTest,
                   public ::testing::WithParamInterface<OutOfRangeCase> {};

// The output keeps its old value only until the sweep overwrites every
// output, so it is checked as soon as its dialog has closed.
TEST_P(OutOfRange, KeepsTheOldValueAsksTheNextAndListsTheOldValue) {
  // These old values also appear as the valid entry in the cases below, so 7 and 33 must still be
  // there whichever of the two entries is refused.
  app.inference.crisp_inputs[1] = 7;
  app.inference.crisp_outputs[1] = 33;
  queue_constant(GetParam().input_typed);
  queue_constant_action([this](ScriptedToolkit& t, Window dlg) {
    t.type(dlg, surface_constant::kValue, GetParam().output_typed);
    t.press(dlg, surface_constant::kOk);
    EXPECT_EQ(app.inference.crisp_outputs[1], 33);
  });
  open_control_surface(app);
  // The whole error transcript is compared, so the valid entry of the pair must not raise a second
  // error.
  EXPECT_EQ(tk.transcript_of("error"), std::string("error(\"") + GetParam().error + "\")\n");
  EXPECT_EQ(asked_names(), (Names{"temp", "fan"}));
  EXPECT_EQ(app.inference.crisp_inputs[1], 7);

  // A refused constant does not stop the surface: its window still opens and lists the value that
  // was kept.
  const Window win = tk.find(kSurfaceWindowId);
  ASSERT_NE(win, Window::none);
  const std::string drawn = redraw(win);
  EXPECT_NE(drawn.find("draw_text(WIN_504,10,335,\"temp\")\n"
                       "draw_text(WIN_504,160,335,\"7\")\n"),
            std::string::npos);
}

// Each case has exactly one bad entry. "N/A" reads as 0, which is below fan's minimum of 10, so
// confirming the text shown for an output without a value is an error too.
INSTANTIATE_TEST_SUITE_P(Variables, OutOfRange,
                         ::testing::Values(OutOfRangeCase{"121", "33", "Input value out of range"},
                                           OutOfRangeCase{"-41", "33", "Input value out of range"},
                                           OutOfRangeCase{"7", "91", "Output value out of range"},
                                           OutOfRangeCase{"7", "N/A",
                                                          "Output value out of range"}));

TEST_F(ConstantDialogTest, AnAcceptedOutputConstantIsStoredUntilTheSweep) {
  queue_constant("20");
  queue_constant_action([this](ScriptedToolkit& t, Window dlg) {
    // Reads as 90: the blanks are skipped and the x ends the number. It is also fan's upper limit,
    // which is accepted.
    t.type(dlg, surface_constant::kValue, "  90x");
    t.press(dlg, surface_constant::kOk);
    EXPECT_EQ(app.inference.crisp_outputs[1], 90);
  });
  open_control_surface(app);
  EXPECT_EQ(app.inference.crisp_inputs[1], 20);
  EXPECT_EQ(tk.transcript_of("error"), "");
}

TEST_F(ConstantDialogTest, TheCloseBoxKeepsTheValueAndDoesNotCancel) {
  app.inference.crisp_inputs[1] = 7;
  queue_constant_action([](ScriptedToolkit& t, Window dlg) {
    // 100 would be a valid temp, so only the close box can explain why 7 survives.
    t.set_text(dlg, surface_constant::kValue, "100");
    t.send(dlg, Event::of(EventKind::close));
  });
  queue_constant("50");
  open_control_surface(app);
  // Closing the first dialog still leads on to the second.
  EXPECT_EQ(asked_names(), (Names{"temp", "fan"}));
  EXPECT_EQ(app.inference.crisp_inputs[1], 7);
  EXPECT_FALSE(app.surface.cancelled);
  EXPECT_NE(tk.find(kSurfaceWindowId), Window::none);
}

}  // namespace
}  // namespace nevra
