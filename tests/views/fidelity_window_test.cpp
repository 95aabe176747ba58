// The Fidelity Report window on the scripted backend: the table of figures
// per output, the grid, the worst point and the suggestions; "Show in
// Evaluator"; applying suggestions; an imported design as the original.
#include "views/fidelity_window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "interop/fidelity_fixtures.h"
#include "interop/original_design.h"
#include "resources/win_503_evaluator.h"
#include "resources/win_520_fidelity_report.h"
#include "views/evaluator_window.h"
#include "views_fixture.h"

namespace nevra {
namespace {

using namespace fidelity_window;

constexpr const char* kRampFll =
    "Engine: ramp\n"
    "InputVariable: x\n  range: 0 100\n"
    "  term: LO Trapezoid 0 0 20 60\n  term: HI Trapezoid 20 60 100 100\n"
    "OutputVariable: y\n  range: 0 100\n  aggregation: Maximum\n"
    "  defuzzifier: WeightedAverage Automatic\n  default: nan\n"
    "  term: S0 Constant 0\n  term: S1 Constant 100\n"
    "RuleBlock: rules\n  conjunction: Minimum\n  disjunction: Maximum\n"
    "  implication: Minimum\n  activation: General\n"
    "  rule: if x is LO then y is S0\n  rule: if x is HI then y is S1\n";

class FidelityWindowTest : public ViewsTest {
 protected:
  Window open(const KnowledgeBase& with) {
    kb = with;
    open_fidelity_window(app);
    const Window win = tk.find(kFidelityWindowId);
    EXPECT_NE(win, Window::none);
    return win;
  }
  // The texts of one table row: its name, then its cells.
  std::vector<std::string> row(Window win, int r) {
    std::vector<std::string> texts = {tk.text(win, kRowName + r)};
    for (int c = 0; c < kColumns; ++c) texts.push_back(tk.text(win, kCell + 10 * r + c));
    return texts;
  }
  using Texts = std::vector<std::string>;
  // The percentage text of a maximum's text on a range of `range`.
  static std::string percent_of(const std::string& max, double range) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f %%", 100 * std::stod(max) / range);
    return buffer;
  }
};

TEST_F(FidelityWindowTest, TableOfTheRampWithoutAnOriginal) {
  const Window win = open(testing::ramp_kb());
  EXPECT_EQ(row(win, 0), (Texts{"quantisation (8-bit vs model)", "16.5", "16.50 %", "3.347",
                                "6.107", "255", "0"}));
  EXPECT_EQ(row(win, 1), (Texts{"conversion: no original design", "", "", "", "", "", ""}));
  EXPECT_EQ(row(win, 2), (Texts{"total: no original design", "", "", "", "", "", ""}));
  EXPECT_EQ(tk.text(win, kGrid), "255 points: every input on 255 steps");
  EXPECT_EQ(tk.text(win, kWorstPoint), "worst point (quantisation): x 53");
  EXPECT_EQ(tk.lines(win, kOutputSelector), Texts{"y"});
  EXPECT_EQ(tk.lines(win, kInputSelector), Texts{"x"});
  const Texts suggestions = tk.lines(win, kSuggestions);
  ASSERT_EQ(suggestions.size(), 4u);
  // The nearest exact ends of LO's fall from 20: 70 (slope 2) before 45 (slope 4).
  EXPECT_EQ(suggestions[0], "[ ] x \"LO\" falling: P4 60 -> 70, max 16.5 -> 4.545");
  EXPECT_EQ(suggestions[1].substr(0, 32), "[ ] x \"LO\" falling: P4 60 -> 45,");
  EXPECT_FALSE(tk.enabled(win, kApplySuggestions));
}

TEST_F(FidelityWindowTest, ShowInEvaluatorMovesTheEvaluatorToTheWorstPoint) {
  const Window win = open(testing::ramp_kb());
  app.inference.crisp_inputs[0] = 10;
  open_evaluator_window(app);
  tk.press(win, kShowInEvaluator);
  EXPECT_EQ(app.inference.crisp_inputs[0], 53);
  const Window evaluator = tk.find(kEvaluatorWindowId);
  ASSERT_NE(evaluator, Window::none);
  EXPECT_EQ(tk.text(evaluator, win_503::kCrispIn), "53");
  EXPECT_EQ(tk.text(evaluator, win_503::kCrispOut), "99");  // the 8-bit output there

  // With the evaluator closed it opens at the worst point.
  tk.close_window(evaluator);
  app.inference.crisp_inputs[0] = 0;
  tk.press(win, kShowInEvaluator);
  EXPECT_EQ(tk.text(tk.find(kEvaluatorWindowId), win_503::kCrispIn), "53");
}

TEST_F(FidelityWindowTest, ThePlotMarksTheWorstPointAndShadesTheDifference) {
  const Window win = open(testing::ramp_kb());
  const std::string drawn = redraw(win);
  // x 53 of 0..100 on 40..550, the 8-bit 99 of 0..100 on 360..170.
  EXPECT_NE(drawn.find("draw_oval(WIN_520,(305,167,316,178))"), std::string::npos) << drawn;
  EXPECT_NE(drawn.find("set_cpen(WIN_520,2,solid,solid,#AAC8FF)"), std::string::npos);  // shade
  EXPECT_NE(drawn.find("set_cpen(WIN_520,2,solid,solid,#0000FF)"), std::string::npos);  // model
  EXPECT_EQ(drawn.find("#FFBEBE"), std::string::npos);  // no original: no conversion shade
  // The 8-bit curve runs through all 255 samples: it starts at 0 on the left.
  EXPECT_NE(drawn.find("set_cpen(WIN_520,1,solid,solid,#000000)\nmove_to(WIN_520,(40,360))"),
            std::string::npos);
}

TEST_F(FidelityWindowTest, EachOutputHasItsOwnTable) {
  // The ramp with a second output w (0..10), falling where y rises.
  const KnowledgeBase two =
      testing::build_kb(1, {{"x", 0, 100, {{"LO", {0, 0, 20, 60}}, {"HI", {20, 60, 100, 100}}}}},
                        {{"y", 0, 100, {0, 100}}, {"w", 0, 10, {10, 0}}},
                        {{{{0, 0}}, {{0, 0}, {1, 0}}}, {{{0, 1}}, {{0, 1}, {1, 1}}}});
  const Window win = open(two);
  EXPECT_EQ(tk.lines(win, kOutputSelector), (Texts{"y", "w"}));
  EXPECT_EQ(tk.text(win, kCell), "16.5");
  tk.choose(win, kOutputSelector, 1);
  // w is y / -10 + 10 in the model; the target rounds to whole stored units.
  EXPECT_NE(tk.text(win, kCell), "16.5");
  EXPECT_EQ(tk.text(win, kCell + 1), percent_of(tk.text(win, kCell), 10));
  EXPECT_EQ(tk.text(win, kCell + 4), "255");
}

TEST_F(FidelityWindowTest, ChosenSuggestionsAreAppliedAsOneChange) {
  const Window win = open(testing::ramp_kb());
  tk.choose(win, kSuggestions, 1);  // LO's P4 -> 45
  EXPECT_EQ(tk.lines(win, kSuggestions)[1].substr(0, 4), "[x] ");
  EXPECT_TRUE(tk.enabled(win, kApplySuggestions));
  tk.choose(win, kSuggestions, 0);  // LO's P4 -> 70 instead: one per point
  EXPECT_EQ(tk.lines(win, kSuggestions)[0].substr(0, 4), "[x] ");
  EXPECT_EQ(tk.lines(win, kSuggestions)[1].substr(0, 4), "[ ] ");
  tk.choose(win, kSuggestions, 2);  // and HI's P2
  const std::string hi_line = tk.lines(win, kSuggestions)[2];
  ASSERT_EQ(hi_line.substr(0, 22), "[x] x \"HI\" rising: P2 ");
  const int hi_to = std::stoi(hi_line.substr(hi_line.find("-> ") + 3));
  kb.modified = 0;
  tk.press(win, kApplySuggestions);
  EXPECT_EQ(kb.input_mf_point(0, 0, 3), 70);
  EXPECT_EQ(kb.input_mf_point(0, 1, 1), hi_to);
  EXPECT_EQ(kb.input_mf_scaled(0, 0, 3), encode_input_mf(kb, 0, 0, 3));  // rescaled
  EXPECT_EQ(kb.modified, 1);
  // Measured again: the two edges are exact now and offer nothing.
  for (const std::string& line : tk.lines(win, kSuggestions)) {
    EXPECT_EQ(line.find("\"LO\" falling"), std::string::npos) << line;
    EXPECT_EQ(line.find("\"HI\" rising"), std::string::npos) << line;
  }
  EXPECT_FALSE(tk.enabled(win, kApplySuggestions));

  // One step for Undo, which brings both points back.
  ASSERT_TRUE(app.history.can_undo());
  EXPECT_EQ(app.history.undo_name(), "Fidelity Suggestions");
  app.history.undo(kb);
  EXPECT_EQ(kb.input_mf_point(0, 0, 3), 60);
  EXPECT_EQ(kb.input_mf_point(0, 1, 1), 60);
  EXPECT_FALSE(app.history.can_undo());
}

TEST_F(FidelityWindowTest, AnEditElsewhereIsMeasuredAgain) {
  const Window win = open(testing::ramp_kb());
  tk.choose(win, kSuggestions, 0);
  kb.set_input_mf_point(0, 0, 3, 70);  // as the membership function window would
  rescale_knowledge_base(kb);
  tk.clear_log();
  tk.press(win, kApplySuggestions);
  EXPECT_NE(tk.transcript().find("note(\"The knowledge base has changed"), std::string::npos);
  EXPECT_EQ(kb.input_mf_point(0, 1, 1), 60);  // nothing applied
  EXPECT_NE(tk.text(win, kCell), "16.5");
}

TEST_F(FidelityWindowTest, ARedrawAfterAnEditMeasuresAgain) {
  const Window win = open(testing::ramp_kb());
  kb.set_input_mf_point(0, 0, 3, 70);
  kb.set_input_mf_point(0, 1, 1, 70);  // both edges now climb 2 exactly
  rescale_knowledge_base(kb);
  tk.update(win);
  EXPECT_NE(tk.text(win, kCell), "16.5");
  EXPECT_TRUE(tk.lines(win, kSuggestions).empty());
}

TEST_F(FidelityWindowTest, AnImportedDesignIsTheOriginal) {
  std::string reason;
  app.imported_design = OriginalDesign::load_text(kRampFll, &reason);
  ASSERT_TRUE(app.imported_design) << reason;
  const Window win = open(testing::ramp_kb());
  EXPECT_EQ(row(win, 1),
            (Texts{"conversion (model vs original)", "0", "0.00 %", "0", "0", "255", "0"}));
  EXPECT_EQ(row(win, 2)[0], "total (8-bit vs original)");
  EXPECT_EQ(row(win, 2)[1], "16.5");
  EXPECT_EQ(tk.text(win, kWorstPoint), "worst point (total): x 53");
  const std::string drawn = redraw(win);
  EXPECT_NE(drawn.find("set_cpen(WIN_520,2,solid,solid,#C80000)"), std::string::npos);  // original
}

TEST_F(FidelityWindowTest, AnEmptyKnowledgeBaseShowsAnEmptyTable) {
  const Window win = open(KnowledgeBase{});
  EXPECT_EQ(row(win, 0), (Texts{"quantisation (8-bit vs model)", "", "", "", "", "", ""}));
  EXPECT_TRUE(tk.lines(win, kOutputSelector).empty());
  EXPECT_FALSE(tk.enabled(win, kShowInEvaluator));
  redraw(win);  // draws the empty frame
}

TEST_F(FidelityWindowTest, OneWindowAndUnknownControls) {
  const Window win = open(testing::ramp_kb());
  open_fidelity_window(app);
  EXPECT_EQ(tk.find_all(kFidelityWindowId).size(), 1u);
  tk.clear_log();
  tk.send(win, Event::button(99));
  EXPECT_EQ(tk.transcript(), "error(\"Unrecognized control in \"WIN_520\"\")\n");
  tk.press(win, kClose);
  EXPECT_EQ(app.fidelity_window, Window::none);
}

}  // namespace
}  // namespace nevra
