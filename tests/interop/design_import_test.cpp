// The conversion of designs into knowledge bases: exact shapes and rules,
// approximations with their errors, refusals with their reasons, SCALE,
// names, and designs from the field.
#include "interop/design_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/kb_fixtures.h"
#include "interop/float_model.h"
#include "interop/interop_fixtures.h"
#include "interop/original_design.h"

namespace nevra {
namespace {

// An FLL design: input x on 0..100 (and y when `two` is set) with the given
// term lines, output z on 0..100 with singletons s0 0, s1 50, s2 100, and
// the rules.
std::string fll(const std::string& terms, const std::vector<std::string>& rules,
                const std::string& second_input = "") {
  std::string text = "Engine: t\nInputVariable: x\n  range: 0 100\n" + terms;
  // Rules that mention y need second_input, since without it the design has x alone.
  if (!second_input.empty()) text += "InputVariable: y\n  range: 0 100\n" + second_input;
  text +=
      "OutputVariable: z\n  range: 0 100\n  aggregation: Maximum\n"
      "  defuzzifier: WeightedAverage TakagiSugeno\n  default: nan\n"
      "  term: s0 Constant 0\n  term: s1 Constant 50\n  term: s2 Constant 100\n"
      "RuleBlock: r\n  conjunction: Minimum\n  disjunction: Maximum\n  implication: Minimum\n"
      "  activation: General\n";
  // The rule block comes last in the text, so lines appended here belong to it. A caller can
  // likewise append another block to the result.
  for (const std::string& rule : rules) text += "  rule: " + rule + "\n";
  return text;
}

// Gives the terms of input i in slot order as "name p0 p1 p2 p3", joined by " | ". The points are
// the stored integers, so they equal the design's values only when SCALE is 1.
std::string points_of(const KnowledgeBase& kb, int i) {
  std::string text;
  for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
    text += m ? " | " : "";
    text += kb.input_mf_name(i, m);
    for (int k = 0; k < 4; ++k) text += " " + std::to_string(kb.input_mf_point(i, m, k));
  }
  return text;
}

// Writes terms as variable.slot, both counted from 0: "0.0 1.0 -> 0.2" needs slot 0 of inputs 0
// and 1 and concludes slot 2 of output 0. Comparing this text also fixes the order of rules and
// terms.
std::string rules_of(const KnowledgeBase& kb) {
  std::string text;
  for (int r = 0; r < kb.num_rules; ++r) {
    text += r ? " | " : "";
    for (int j = 0; j < kb.num_rule_ants[r]; ++j)
      text += std::to_string(term_input(kb.rule_ant(r, j))) + "." +
              std::to_string(term_mf(kb.rule_ant(r, j))) + " ";
    text += "->";
    for (int j = 0; j < kb.num_rule_cons[r]; ++j)
      text += " " + std::to_string(term_output(kb.rule_con(r, j))) + "." +
              std::to_string(term_mf(kb.rule_con(r, j)));
  }
  return text;
}

// Reports a refusal together with the design text but still returns the result, because a fatal
// assertion cannot be used in a function that returns a value. The caller carries on after a
// failure.
ImportResult import_ok(const std::string& text, KnowledgeBase& kb) {
  ImportResult result = import_design_text(text, kb);
  EXPECT_TRUE(result.ok) << result.reason << "\n" << text;
  return result;
}

// Shapes made of straight lines need no fitting. A triangle repeats its peak (10 20 20 40), a
// rectangle repeats both edges, and a ramp or an infinite point extends to the end of the range,
// so Ramp 50 80 becomes 50 80 100 100.
TEST(ImportShapes, ExactShapesAreTheirTrapezoids) {
  KnowledgeBase kb;
  const ImportResult result = import_ok(
      fll("  term: tri Triangle 10 20 40\n  term: rect Rectangle 30 60\n"
          "  term: up Ramp 50 80\n  term: down Ramp 40 10\n"
          "  term: left Discrete 0 1 20 1 30 0\n  term: bump Discrete 40 0 50 1 60 1 70 0\n"
          "  term: inf Trapezoid -inf -inf 10 20\n  term: trap Trapezoid 0 10 90 100\n",
          {"if x is tri then z is s0"}),
      kb);
  EXPECT_TRUE(result.report.exact()) << report_text(result.report);
  EXPECT_EQ(result.report.scale, 1);
  EXPECT_EQ(points_of(kb, 0),
            "tri 10 20 20 40 | rect 30 30 60 60 | up 50 80 100 100 | down 0 0 10 40 | "
            "left 0 0 20 30 | bump 40 50 60 70 | inf 0 0 10 20 | trap 0 10 90 100");
}

TEST(ImportShapes, OtherShapesAreFittedAndReported) {
  KnowledgeBase kb;
  const ImportResult result = import_ok(fll("  term: g Gaussian 50 10\n  term: s Sigmoid 50 0.2\n",
                                            {"if x is g then z is s0", "if x is s then z is s2"}),
                                        kb);
  // The elements are read by index below, so a wrong count has to end the test here.
  ASSERT_EQ(result.report.changes.size(), 2u) << report_text(result.report);
  EXPECT_FALSE(result.report.exact());
  const ConversionChange& g = result.report.changes[0];
  EXPECT_EQ(g.item, "input 1 \"x\" term \"g\"");
  EXPECT_EQ(g.kind, ChangeKind::approximated);
  // rfind with position 0 tests for a prefix; the number that follows is checked through the error
  // field instead.
  EXPECT_EQ(g.detail.rfind("Gaussian fitted by a trapezoid, largest membership error ", 0), 0u);
  // The best trapezoid for a Gaussian of sigma 10 stays within 0.1 of it, and is symmetric.
  ASSERT_TRUE(g.error);
  EXPECT_GT(*g.error, 0.01);
  EXPECT_LT(*g.error, 0.1);
  // Points are stored multiplied by SCALE. Mirror images about the centre 50 add up to 2 * 50 =
  // 100, whatever scale the fit led to.
  EXPECT_EQ(kb.input_mf_point(0, 0, 0) + kb.input_mf_point(0, 0, 3), 100 * kb.SCALE);
  EXPECT_EQ(kb.input_mf_point(0, 0, 1) + kb.input_mf_point(0, 0, 2), 100 * kb.SCALE);
  // The sigmoid rises to the top of the range: a right shoulder.
  EXPECT_EQ(kb.input_mf_point(0, 1, 3), 100 * kb.SCALE);
}

// Expansion is exact because minimum distributes over maximum: min(max(a, b), max(c, d)) is the
// largest of the four pairwise minima, and rules on one singleton keep the largest strength. So (a
// or b) and (c or d) becomes four rules with the same consequent.
TEST(ImportRules, OrParenthesesAndNotExpandExactly) {
  const std::string terms =
      "  term: lo Trapezoid 0 0 20 40\n  term: mid Triangle 20 50 80\n"
      "  term: hi Trapezoid 60 80 100 100\n";
  struct Case {
    std::string rule, rules, terms, changes;
  };
  // Columns are the rule, the expected rules, the terms added to x and the reported changes. The
  // complement of lo 0 0 20 40 is 20 40 100 100, added as slot 3. For y, lo falls from 50 to 100
  // just where hi rises, so "not hi" reuses slot 0 and reports nothing. "any" has full membership
  // everywhere, so its condition drops out.
  const Case cases[] = {
      {"if x is lo or x is hi then z is s1", "0.0 -> 0.1 | 0.2 -> 0.1", "",
       "rule 1: written as 2 rules\n"},
      {"if (x is lo or y is hi) and (x is mid or y is lo) then z is s2",
       "0.0 0.1 -> 0.2 | 0.0 1.0 -> 0.2 | 1.1 0.1 -> 0.2 | 1.1 1.0 -> 0.2", "",
       "rule 1: written as 4 rules\n"},
      {"if x is lo then z is s0 and z is s2", "0.0 -> 0.0 0.2", "", ""},
      // not of a shoulder is the opposite shoulder; reused when it exists.
      {"if x is not lo then z is s1", "0.3 -> 0.1", " | not_lo 20 40 100 100",
       "input 1 \"x\" term \"not_lo\": added for \"not lo\"\n"},
      {"if y is not hi then z is s1", "1.0 -> 0.1", "", ""},
      // not of an inner term is the two shoulders around it.
      {"if x is not mid and y is lo then z is s1", "0.3 1.0 -> 0.1 | 0.4 1.0 -> 0.1",
       " | not_mid_lo 0 0 20 50 | not_mid_hi 50 80 100 100",
       "input 1 \"x\" term \"not_mid_lo\": added for \"not mid\"\n"
       "input 1 \"x\" term \"not_mid_hi\": added for \"not mid\"\n"
       "rule 1: written as 2 rules\n"},
      {"if x is any and y is lo then z is s0", "1.0 -> 0.0", "", ""},
  };
  for (const Case& c : cases) {
    KnowledgeBase kb;
    const ImportResult result =
        import_ok(fll(terms, {c.rule}, "  term: lo Ramp 100 50\n  term: hi Ramp 50 100\n"), kb);
    // Added terms and split rules appear in the change list yet leave the import exact, because
    // the computed result is the same.
    EXPECT_TRUE(result.report.exact()) << c.rule;
    EXPECT_EQ(rules_of(kb), c.rules) << c.rule;
    // Added terms follow the design's own, so the slots the other rules refer to keep their
    // numbers.
    EXPECT_EQ(points_of(kb, 0), "lo 0 0 20 40 | mid 20 50 50 80 | hi 60 80 100 100" + c.terms)
        << c.rule;
    std::string changes;
    for (const ConversionChange& change : result.report.changes)
      changes += change.item + ": " + change.detail + "\n";
    EXPECT_EQ(changes, c.changes) << c.rule;
  }
}

// Where an import is exact, the knowledge base's float model is the design
// as fuzzylite evaluates it (rules here conclude distinct singletons).
TEST(ImportRules, ExactImportsComputeTheDesign) {
  // Mixes or, parentheses and not on shoulders and on an inner term, so the comparison runs
  // through the expansions tested above. Rules split from one original share a singleton, where
  // the largest strength stands for the original "or".
  const std::string design =
      fll("  term: lo Trapezoid 0 0 20 40\n  term: mid Triangle 20 50 80\n"
          "  term: hi Trapezoid 60 80 100 100\n",
          {"if (x is lo or y is hi) and x is not hi then z is s0",
           "if x is not mid and y is lo then z is s1", "if x is hi and y is not lo then z is s2"},
          "  term: lo Ramp 50 0\n  term: hi Ramp 50 100\n");
  KnowledgeBase kb;
  ASSERT_TRUE(import_ok(design, kb).report.exact());
  std::string reason;
  const auto original = OriginalDesign::load_text(design, &reason);
  ASSERT_TRUE(original) << reason;
  const FloatModel model(kb);
  // 2.5 is exact in binary, so the loop reaches 100 without drift: 41 values per axis, 1681
  // points, with the corners of the terms among them.
  for (double x = 0; x <= 100; x += 2.5)
    for (double y = 0; y <= 100; y += 2.5) {
      const std::vector<double> in = {x, y};
      const auto want = original->evaluate(in)[0], got = model.evaluate(in)[0];
      // An output has no value where no rule fires. Both sides must agree on that before either
      // optional is dereferenced.
      ASSERT_EQ(want.has_value(), got.has_value()) << x << " " << y;
      if (want) {
        EXPECT_NEAR(*got, *want, 1e-9) << x << " " << y;
      }
    }
}

TEST(ImportRules, HedgesWeightsAndOperatorsAreReported) {
  std::string design =
      fll("  term: lo Trapezoid 0 0 20 40\n", {"if x is very lo then z is s0 with 0.5",
                                               "if x is very lo or x is somewhat lo then z is s1"});
  // The length 20 is that of "conjunction: Minimum", and of "disjunction: Maximum" below. If fll
  // changed its wording, find would return npos and replace would throw, so the edit cannot be
  // skipped unnoticed.
  design.replace(design.find("conjunction: Minimum"), 20, "conjunction: AlgebraicProduct");
  design.replace(design.find("disjunction: Maximum"), 20, "disjunction: AlgebraicSum");
  KnowledgeBase kb;
  const ImportResult result = import_ok(design, kb);
  std::string changes;
  // The text is cut at ", largest" so that the fitted error values are not pinned. Where that
  // phrase is absent, find returns npos and substr keeps the whole detail.
  for (const ConversionChange& c : result.report.changes)
    changes += std::string(change_kind_name(c.kind)) + " " + c.item + ": " +
               c.detail.substr(0, c.detail.find(", largest")) + "\n";
  EXPECT_EQ(
      changes,
      "semantics rule 1: weight 0.5 dropped\n"
      "approximated input 1 \"x\" term \"very_lo\": added for \"very lo\": the hedged shape "
      "fitted by a trapezoid\n"
      "approximated input 1 \"x\" term \"somewhat_lo\": added for \"somewhat lo\": the hedged "
      "shape fitted by a trapezoid\n"
      "expanded rule 2: written as 2 rules\n"
      "semantics rule block 1: disjunction AlgebraicSum imported as maximum\n");
  // The conjunction is never used, so it changes nothing; very lo is used twice, added once.
  EXPECT_EQ(kb.num_input_mfs[0], 3);
  // Slots 1 and 2 are very_lo and somewhat_lo, placed after lo. Rule 2's "or" makes the last two
  // rules, both on singleton 1.
  EXPECT_EQ(rules_of(kb), "0.1 -> 0.0 | 0.1 -> 0.1 | 0.2 -> 0.1");
}

// A knowledge base keeps the largest strength per singleton, which is what aggregation Maximum
// means. Under another aggregation, rules sharing a singleton would combine differently, so the
// import goes ahead but has to report it.
TEST(ImportRules, SharedSingletonsUnderAnotherAggregationAreReported) {
  std::string design = kSharedSingletonFll;
  design.replace(design.find("aggregation: Maximum"), 20, "aggregation: none");
  KnowledgeBase kb;
  const ImportResult result = import_ok(design, kb);
  ASSERT_EQ(result.report.changes.size(), 1u);
  EXPECT_EQ(result.report.changes[0].detail,
            "concluded by rules 1, 2 under aggregation none: imported as the largest of their "
            "strengths");
  // Unedited, the same design is exact, so the change above comes from the aggregation alone and
  // not from the sharing. The import replaces what kb held before.
  EXPECT_TRUE(import_ok(kSharedSingletonFll, kb).report.exact());
}

// The second block is appended after the first, and its rules follow in the same order. With the
// same operators in both blocks, joining them changes nothing and the import is exact.
TEST(ImportRules, SeveralRuleBlocksAreJoined) {
  std::string design = fll("  term: lo Trapezoid 0 0 20 40\n  term: hi Trapezoid 20 40 100 100\n",
                           {"if x is lo then z is s0"});
  design +=
      "RuleBlock: second\n  conjunction: Minimum\n  disjunction: Maximum\n"
      "  activation: General\n  rule: if x is hi then z is s2\n";
  KnowledgeBase kb;
  EXPECT_TRUE(import_ok(design, kb).report.exact());
  EXPECT_EQ(rules_of(kb), "0.0 -> 0.0 | 0.1 -> 0.2");
}

// One scale serves every value, range ends included. 0.25 needs 100, since 10 would leave 2.5.
// With range 0..3, 1.2345 needs 10000, and 3 * 10000 = 30000 still fits 16 bits; 1.23456 would
// need 100000, so it stays at 10000 and is rounded.
TEST(ImportNumbers, ScaleIsTheSmallestPowerOfTenThatMakesEveryValueWhole) {
  struct Case {
    std::string range, point;
    int scale;
    bool rounded;
  };
  const Case cases[] =
      {
          {"0 100", "50", 1, false},       {"0 1", "0.25", 100, false},
          {"-2 3", "0.5", 10, false},      {"0 3", "1.2345", 10000, false},
          {"0 3", "1.23456", 10000, true},  // the finest that fits 16 bits, rounded
          {"0 300", "0.001", 100, true},    // 300 x 1000 does not fit: 100, rounded
      };
  for (const Case& c : cases) {
    // All four points are equal, so one value decides the scale. The output's 0 and 1 are whole
    // and ask for no finer one.
    const std::string design = "Engine: t\nInputVariable: x\n  range: " + c.range +
                               "\n  term: a Trapezoid " + c.point + " " + c.point + " " + c.point +
                               " " + c.point +
                               "\nOutputVariable: z\n  range: 0 1\n  defuzzifier: WeightedAverage\n"
                               "  term: s Constant 1\n"
                               "RuleBlock: r\n  rule: if x is a then z is s\n";
    KnowledgeBase kb;
    const ImportResult result = import_ok(design, kb);
    EXPECT_EQ(result.report.scale, c.scale) << c.point;
    EXPECT_EQ(kb.SCALE, c.scale) << c.point;
    // Rounding is what makes an import inexact here; a scale above 1 by itself does not.
    EXPECT_EQ(!result.report.exact(), c.rounded) << c.point << "\n" << report_text(result.report);
  }
  // 40000 is too large even at scale 1, and no smaller scale is tried: the design is refused
  // rather than shrunk.
  KnowledgeBase kb;
  const ImportResult big = import_design_text(
      "Engine: t\nInputVariable: x\n  range: 0 40000\n  term: a Trapezoid 0 0 1 2\n"
      "OutputVariable: z\n  range: 0 1\n  term: s Constant 1\n",
      kb);
  EXPECT_FALSE(big.ok);
  EXPECT_EQ(big.reason, "values beyond -32767 .. 32767 do not fit 16 bits");
}

// Names are cut to 39 characters, and uniqueness is settled after the cut. The 45 and 46 character
// names both shorten to the same 39, so the second gives up two more for its suffix: 37 + 2 = 39.
TEST(ImportNames, CleanedCutAndMadeUnique) {
  // FIS keeps names in quotes, so they may hold what our files cannot.
  const std::string long_name(45, 'n');
  const std::string design =
      "[System]\nName='t'\nType='sugeno'\nNumInputs=2\nNumOutputs=1\nNumRules=1\n"
      "AndMethod='min'\nOrMethod='max'\nImpMethod='min'\nAggMethod='max'\nDefuzzMethod='wtaver'\n"
      "[Input1]\nName='" +
      long_name +
      "'\nRange=[0 1]\nNumMFs=2\n"
      "MF1='a':'trimf',[0 0 1]\nMF2='a':'trimf',[0 1 1]\n"
      "[Input2]\nName='" +
      long_name +
      "x'\nRange=[0 1]\nNumMFs=1\nMF1='b':'trimf',[0 0 1]\n"
      "[Output1]\nName='out'\nRange=[0 1]\nNumMFs=1\nMF1='s':'constant',[1]\n"
      "[Rules]\n1 1, 1 (1) : 1\n";
  KnowledgeBase kb;
  const ImportResult result = import_ok(design, kb);
  EXPECT_EQ(kb.input_name(0), std::string(39, 'n'));
  EXPECT_EQ(kb.input_name(1), std::string(37, 'n') + "_2");
  // Both terms of input 1 are called "a"; the first keeps the name and the later one takes the
  // suffix.
  EXPECT_STREQ(kb.input_mf_name(0, 1), "a_2");
  std::string renamed;
  for (const ConversionChange& c : result.report.changes)
    if (c.kind == ChangeKind::renamed) renamed += c.detail + "\n";
  // Changes come in design order: input 1, its term, then input 2.
  EXPECT_EQ(renamed, "renamed \"" + std::string(39, 'n') + "\"\nrenamed \"a_2\"\nrenamed \"" +
                         std::string(37, 'n') + "_2\"\n");
  // Renaming is reported but does not affect what the design computes, so the import still counts
  // as exact.
  EXPECT_TRUE(result.report.exact());
}

// Designs the knowledge base cannot hold, and hostile text: a reason and
// the target untouched.
TEST(ImportRefusals, GiveAReasonAndLeaveTheTargetAlone) {
  // Builds n inputs on 0..10 with the given number of identical triangles, so a case can go just
  // past one limit while staying within the others.
  auto inputs = [](int n, int terms) {
    std::string text = "Engine: t\n";
    for (int i = 0; i < n; ++i) {
      text += "InputVariable: i" + std::to_string(i) + "\n  range: 0 10\n";
      for (int m = 0; m < terms; ++m)
        text += "  term: t" + std::to_string(m) + " Triangle 0 5 10\n";
    }
    return text;
  };
  const std::string output = "OutputVariable: z\n  range: 0 1\n  term: s Constant 1\n";
  std::string many_rules = inputs(1, 1) + output + "RuleBlock: r\n";
  // 201 copies of one rule are one over the limit of 200. Repeats count separately, so a design
  // cannot pass by having duplicates merged.
  for (int r = 0; r < 201; ++r) many_rules += "  rule: if i0 is t0 then z is s\n";
  std::string million =
      "[System]\nName='t'\nNumInputs=1\nNumOutputs=1\nNumRules=1000000\n"
      "[Input1]\nName='x'\nRange=[0 1]\nNumMFs=1\nMF1='a':'trimf',[0 0 1]\n"
      "[Output1]\nName='y'\nRange=[0 1]\nNumMFs=1\nMF1='s':'constant',[1]\n"
      "[Rules]\n";
  // A rule line is 13 bytes, so the text grows to about 13 million bytes, far above the limit of
  // 1048576. The reason expected is the size, not the rule count.
  for (int r = 0; r < 1000000; ++r) million += "1, 1 (1) : 1\n";
  // Eight conditions on i0 and one on i1 make nine, one more than a rule can hold. The design has
  // two inputs with eight terms, which are both allowed, so the rule itself is what gets refused.
  std::string nine_terms = "if i0 is t0";
  for (int k = 1; k < 8; ++k) nine_terms += " and i0 is t" + std::to_string(k);
  nine_terms += " and i1 is t0";
  struct Case {
    std::string text, reason;
  };
  const Case cases[] = {
      {inputs(9, 1) + output, "more than 8 inputs (the design has 9)"},
      {inputs(1, 9) + output,
       "input 1 \"i0\": more than 8 terms (9, counting those that hedges and not add)"},
      {inputs(1, 1) + output + output + output + output + output,
       "more than 4 outputs (the design has 5)"},
      {inputs(1, 1) + "OutputVariable: z\n  range: 0 1\n  term: l Linear 1 0\n",
       "output 1 \"z\" term \"l\": Linear outputs (first-order or other non-constant Sugeno) "
       "cannot be singletons"},
      {many_rules, "more than 200 rules after expanding or, not and parentheses"},
      {inputs(2, 8) + output + "RuleBlock: r\n  rule: " + nine_terms + " then z is s\n",
       "rule 1 after expansion: more than 8 antecedent terms"},
      {inputs(1, 0) + "OutputVariable: z\n  range: 1 0\n",
       "output 1 \"z\": the range 1 .. 0 is empty"},
      {"Engine: t\nInputVariable: x\n  range: nan 1\n" + output,
       "input 1 \"x\": the range nan .. 1 is not finite"},
      {"Engine: t\nInputVariable: x\n  range: 0 1e300\n" + output,
       "values beyond -32767 .. 32767 do not fit 16 bits"},
      {"Engine: t\nInputVariable: x\n  range: 0 1\n  term: a Trapezoid 0 nan 1 1\n" + output,
       "Trapezoid fitted"},  // not refused: a NaN point is no trapezoid, so it is fitted
      {"[System]\nName='t'\n[Input1]\nName='x'\nRange=[0 ", "fuzzylite: "},
      {million, "the file is larger than 1048576 bytes"},
      {"Engine: t\nInputVariable: x\n  range: 0 1\n  term: a Triangle 0 0.5 1\n" + output +
           "RuleBlock: r\n  rule: if " + std::string(40, '(') + "x is a" + std::string(40, ')') +
           " then z is s\n",
       "parentheses nested deeper than 32"},
      {"Engine: t\nInputVariable: x\n  range: 0 1\n", "the design has no output"},
  };
  for (const Case& c : cases) {
    // A filled knowledge base is made anew for every case, so a partial write by a refused import
    // would show in the comparison below.
    KnowledgeBase kb = testing::room_fan();
    const ImportResult result = import_design_text(c.text, kb);
    // This case succeeds and replaces the target, so the checks for a refusal do not apply to it.
    if (c.reason == "Trapezoid fitted") {
      EXPECT_TRUE(result.ok) << result.reason;
      continue;
    }
    EXPECT_FALSE(result.ok) << c.reason;
    // The expected text may stand anywhere in the reason. For the truncated FIS this pins just the
    // "fuzzylite: " prefix and not the library's own message.
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    EXPECT_EQ(kb, testing::room_fan()) << c.reason;
  }
}

// The examples that Debian's fuzzylite installs: imported with the report
// expected, or refused with the reason expected.
TEST(ImportFromTheField, FuzzyliteExamples) {
  struct Case {
    const char* file;
    const char* outcome;  // "exact", "changes: N" or the reason's start
  };
  const Case cases[] = {
      {"takagi-sugeno_SimpleDimmer.fll", "exact"},
      {"takagi-sugeno_SimpleDimmer.fcl", "exact"},
      {"takagi-sugeno_SimpleDimmer.fis", "exact"},
      {"octave_heart_disease_risk.fis", "exact"},
      {"mamdani_SimpleDimmer.fis", "changes: 4"},
      {"mamdani_SimpleDimmer.fcl", "changes: 4"},
      {"hybrid_tipper.fll", "changes: 15"},
      {"octave_mamdani_tip_calculator.fis", "changes: 11"},
      {"octave_sugeno_tip_calculator.fis", "changes: 14"},
      {"octave_linear_tip_calculator.fis", "output 1 \"Tip\" term \"TenPercent\": Linear outputs"},
      {"mamdani_AllTerms.fll", "input 1 \"AllInputTerms\": more than 8 terms (20"},
      {"mamdani_Laundry.fll", "rule 5: its antecedent names \"Detergent\", which is not an input"},
      {"takagi-sugeno_approximation.fll", "output 2 \"trueFx\" term \"fx\": Function outputs"},
  };
  for (const Case& c : cases) {
    KnowledgeBase kb;
    const ImportResult result = import_design_file(interop_data(c.file), kb);
    // Success, success with changes and refusal are reduced to one string, so a single column can
    // describe any of them and a mismatch shows which one occurred.
    std::string outcome;
    if (!result.ok)
      outcome = result.reason;
    else if (result.report.exact())
      outcome = "exact";
    else
      outcome = "changes: " + std::to_string(result.report.changes.size());
    // Matching the start lets a row give just the telling part of a long reason, such as "more
    // than 8 terms (20". The report is printed on failure to show which changes were counted.
    EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << c.file << ": " << outcome << "\n"
                                               << report_text(result.report);
  }
}

// The report is built by hand, so both formats are tested without an import.
TEST(ConversionReport, TextAndJson) {
  ConversionReport report;
  report.format = DesignFormat::fis;
  report.scale = 10;
  // The fields are item, kind, detail and error. The first item contains quotes and the second a
  // backslash, the characters JSON has to escape; the second also has no error value.
  report.changes = {{"input 2 \"Service\" term \"Good\"", ChangeKind::approximated,
                     "Gaussian fitted by a trapezoid, largest membership error 0.041", 0.041},
                    {"input 1 \"a\\b\"", ChangeKind::renamed, "renamed \"a_b\"", std::nullopt}};
  EXPECT_EQ(report_text(report),
            "FIS design imported with changes (SCALE 10)\n"
            "input 2 \"Service\" term \"Good\": Gaussian fitted by a trapezoid, largest membership "
            "error 0.041\n"
            "input 1 \"a\\b\": renamed \"a_b\"\n");
  // In JSON the quotes and the backslash gain an escape, while the plain text above shows them as
  // they are. A missing error is written as null, so the key is present for both changes.
  EXPECT_EQ(report_json(report),
            "{\"format\":\"fis\",\"exact\":false,\"scale\":10,\"changes\":["
            "{\"item\":\"input 2 \\\"Service\\\" term \\\"Good\\\"\",\"kind\":\"approximated\","
            "\"detail\":\"Gaussian fitted by a trapezoid, largest membership error 0.041\","
            "\"error\":0.041},"
            "{\"item\":\"input 1 \\\"a\\\\b\\\"\",\"kind\":\"renamed\",\"detail\":\"renamed "
            "\\\"a_b\\\"\",\"error\":null}]}");
  // Removing both changes empties the list, and the heading turns to "exactly". SCALE stays 10,
  // which shows that scaling alone does not make an import inexact.
  report.changes.pop_back();
  report.changes.pop_back();
  EXPECT_EQ(report_text(report), "FIS design imported exactly (SCALE 10)\n");
}

}  // namespace
}  // namespace nevra
