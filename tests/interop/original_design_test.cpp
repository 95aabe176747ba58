/*
 * Checks that design text in the FIS, FCL and FLL formats is recognised by its content, loaded
 * through fuzzylite and evaluated with fuzzylite's own semantics. Designs come from data files or
 * from strings; a successful load gives an object to evaluate, a refused one gives an empty result
 * and a reason string. The tests assert the load before they dereference it, so a failure ends the
 * test and prints that reason.
 */
#include "interop/original_design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/interop_fixtures.h"

namespace nevra {
namespace {

// Looks at output 0 only, so the design needs at least one output. The optional stays empty when
// no rule fires and the output has no default; callers that dereference it rely on a rule firing.
std::optional<double> first_output(const OriginalDesign& design, std::vector<double> inputs) {
  return design.evaluate(inputs)[0];
}

TEST(DetectDesignFormat, ByContentNotByName) {
  struct Case {
    const char* text;
    std::optional<DesignFormat> format;
  };
  // Byte order mark, blank lines, comments in each format's style and CRLF endings come before the
  // deciding line, and keywords match in either case.
  const Case cases[] = {
      {"[System]\nName='x'\n", DesignFormat::fis},
      {"# made by hand\n\n  [system]\n", DesignFormat::fis},
      {"%comment\r\n[System]\r\n", DesignFormat::fis},
      {"\xEF\xBB\xBF//c\nFUNCTION_BLOCK tipper\n", DesignFormat::fcl},
      {"(* note *)\nfunction_block x\n", DesignFormat::fcl},
      {"Engine: e\nInputVariable: a\n", DesignFormat::fll},
      {"InputVariable: a\n", DesignFormat::fll},
      {"FUZZY SYSTEM FILE\n[System]\n",
       std::nullopt},  // the first line that says something decides
      {"", std::nullopt},
      {"# only a comment\n", std::nullopt},
      {"\x01\x02\x03", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_design_format(c.text), c.format) << c.text;
}

TEST(OriginalDesign, EvaluatesAsFuzzyliteDoes) {
  std::string reason;
  const auto dimmer =
      OriginalDesign::load_file(interop_data("takagi-sugeno_SimpleDimmer.fll"), &reason);
  ASSERT_TRUE(dimmer) << reason;
  EXPECT_EQ(dimmer->format(), DesignFormat::fll);
  EXPECT_EQ(dimmer->num_inputs(), 1);
  EXPECT_EQ(dimmer->num_outputs(), 1);
  // DARK 0,0.25,0.5 -> HIGH 0.75; MEDIUM 0.25,0.5,0.75 -> MEDIUM 0.5.
  EXPECT_NEAR(*first_output(*dimmer, {0.25}), 0.75, 1e-12);
  // DARK and MEDIUM both have grade 0.5 here, so the result is (0.5 * 0.75 + 0.5 * 0.5) / 1 =
  // 0.625.
  EXPECT_NEAR(*first_output(*dimmer, {0.375}), 0.625, 1e-12);
  EXPECT_FALSE(first_output(*dimmer, {0.0}).has_value());  // nothing fires, no default

  // fuzzylite's weighted average adds one term per fired rule, unlike the
  // float model: the original is evaluated as its own tool evaluates it.
  const auto shared = OriginalDesign::load_text(kSharedSingletonFll, &reason);
  ASSERT_TRUE(shared) << reason;
  // Each of the three rules fires at 0.5. The two that name s both count: (0.5 * 100 + 0.5 * 100 +
  // 0.5 * 0) / 1.5 = 66.667.
  EXPECT_NEAR(*first_output(*shared, {50, 50}), 200.0 / 3, 1e-9);
}

TEST(OriginalDesign, ReadsEachFormat) {
  for (const char* name : {"takagi-sugeno_SimpleDimmer.fis", "takagi-sugeno_SimpleDimmer.fcl"}) {
    std::string reason;
    const auto design = OriginalDesign::load_file(interop_data(name), &reason);
    ASSERT_TRUE(design) << name << ": " << reason;
    EXPECT_NEAR(*first_output(*design, {0.375}), 0.625, 1e-12) << name;
  }
}

TEST(OriginalDesign, RefusesWithAReason) {
  struct Case {
    // A std::string, since one case holds a nul byte: its explicit length of 19 keeps the nul and
    // the newline after it, where a plain literal would stop at 17 characters.
    std::string text;
    const char* reason_part;
  };
  const Case cases[] = {
      {"hello\n", "not a FIS, FCL or FLL design"},
      {"Engine: e\nInputVariable: a\n  term: x Nonsense 1 2\n", "fuzzylite: "},
      {std::string("[System]\nName='x'\0\n", 19), "nul byte"},
      {std::string("Engine: e\n") + std::string(kMaxDesignBytes, ' '), "larger than"},
      {"Engine: e\nRuleBlock: r\n  rule: if " + std::string(100, '(') + "a is b" +
           std::string(100, ')') + " then z is s\n",
       "parentheses nested deeper"},
      {"[System]\n" + std::string(70000, 'x') + "\n", "longer than"},
      // fuzzylite's FIS reader would use the null term a blank type gives.
      {"[System]\nNumInputs=0\nNumOutputs=1\n[Output1]\nName='y'\nRange=[0 1]\nNumMFs=1\n"
       "MF1='a' : '' ,[0]\n",
       "line 8: a membership function without a type"},
      {"[System]\n[Output1]\n  MF1 = 'hold 0.1 : ',[0]\n", "line 3: a membership function"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(OriginalDesign::load_text(c.text, &reason));
    EXPECT_NE(reason.find(c.reason_part), std::string::npos) << c.reason_part << ": " << reason;
    // Reasons must be printable ASCII, even when the refused text holds control bytes.
    for (const char ch : reason) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << reason;
  }
  std::string reason;
  EXPECT_FALSE(OriginalDesign::load_file(interop_data("no such file.fll"), &reason));
  EXPECT_EQ(reason, "cannot open: No such file or directory");
}

}  // namespace
}  // namespace nevra
