// The fidelity report against original designs that fuzzylite evaluates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "interop/design_import.h"
#include "interop/fidelity_fixtures.h"
#include "interop/fidelity_report.h"
#include "interop/original_design.h"

namespace nevra {
namespace {

// The ramp knowledge base as the design it would be imported from.
constexpr const char* kRampFll = R"(Engine: ramp
InputVariable: x
  enabled: true
  range: 0.000 100.000
  term: LO Trapezoid 0.000 0.000 20.000 60.000
  term: HI Trapezoid 20.000 60.000 100.000 100.000
OutputVariable: y
  enabled: true
  range: 0.000 100.000
  aggregation: Maximum
  defuzzifier: WeightedAverage Automatic
  default: nan
  term: S0 Constant 0.000
  term: S1 Constant 100.000
RuleBlock: rules
  enabled: true
  conjunction: Minimum
  disjunction: Maximum
  implication: Minimum
  activation: General
  rule: if x is LO then y is S0
  rule: if x is HI then y is S1
)";

// Two ramps per input, AND as the product: the knowledge base keeps the
// terms and rules and takes AND as the minimum.
constexpr const char* kProductAndFll = R"(Engine: product
InputVariable: a
  enabled: true
  range: 0.000 100.000
  term: lo Ramp 100.000 0.000
  term: hi Ramp 0.000 100.000
InputVariable: b
  enabled: true
  range: 0.000 100.000
  term: lo Ramp 100.000 0.000
  term: hi Ramp 0.000 100.000
OutputVariable: z
  enabled: true
  range: 0.000 100.000
  aggregation: Maximum
  defuzzifier: WeightedAverage Automatic
  default: nan
  term: t Constant 0.000
  term: m Constant 50.000
  term: s Constant 100.000
RuleBlock: rules
  enabled: true
  conjunction: AlgebraicProduct
  disjunction: Maximum
  implication: Minimum
  activation: General
  rule: if a is lo and b is lo then z is t
  rule: if a is lo and b is hi then z is m
  rule: if a is hi and b is hi then z is s
)";

// The knowledge base that importing kProductAndFll should amount to, written by hand. A ramp
// becomes a trapezoid whose points coincide: lo, falling from 1 at 0 to 0 at 100, is 0,0,0,100,
// and hi is 0,100,100,100. The degrees inside the range stay the same, so AND is what sets the two
// apart.
KnowledgeBase product_and_kb() {
  using testing::build_kb;
  return build_kb(
      1,
      {{"a", 0, 100, {{"lo", {0, 0, 0, 100}}, {"hi", {0, 100, 100, 100}}}},
       {"b", 0, 100, {{"lo", {0, 0, 0, 100}}, {"hi", {0, 100, 100, 100}}}}},
      {{"z", 0, 100, {0, 50, 100}}},
      {{{{0, 0}, {1, 0}}, {{0, 0}}}, {{{0, 0}, {1, 1}}, {{0, 1}}}, {{{0, 1}, {1, 1}}, {{0, 2}}}});
}

// The callback holds a reference to the design, so the design must outlive the returned options;
// the callers keep it in a local until compute_fidelity has returned. With the callback set, the
// report also fills conversion and total.
FidelityOptions against(const OriginalDesign& original) {
  FidelityOptions options;
  options.original = [&original](std::span<const double> x) { return original.evaluate(x); };
  return options;
}

TEST(FidelityAgainstOriginal, AnExactDesignHasNoConversionDistance) {
  std::string reason;
  const auto original = OriginalDesign::load_text(kRampFll, &reason);
  ASSERT_TRUE(original) << reason;
  const auto r = compute_fidelity(testing::ramp_kb(), against(*original));
  const OutputFidelity& y = r->outputs[0];
  ASSERT_TRUE(y.conversion && y.total);
  // ramp_kb() has the same trapezoids, singletons and minimum AND as the design, so model and
  // fuzzylite agree up to floating-point error. The total then measures the 8-bit engine against
  // practically the same values as quantisation does, hence the equal maxima below.
  EXPECT_NEAR(y.conversion->max, 0, 1e-12);
  EXPECT_EQ(y.conversion->compared, 255);
  EXPECT_EQ(y.conversion->no_output_mismatch, 0);
  EXPECT_NEAR(y.total->max, y.quantisation.max, 1e-12);
}

// A Gaussian input term, fitted by a trapezoid on import.
constexpr const char* kGaussianFll = R"(Engine: gauss
InputVariable: x
  enabled: true
  range: 0.000 10.000
  term: near Gaussian 5.000 1.500
  term: far Ramp 0.000 10.000
OutputVariable: z
  enabled: true
  range: 0.000 100.000
  aggregation: Maximum
  defuzzifier: WeightedAverage Automatic
  default: nan
  term: low Constant 0.000
  term: high Constant 100.000
RuleBlock: rules
  enabled: true
  conjunction: Minimum
  disjunction: Maximum
  implication: Minimum
  activation: General
  rule: if x is near then z is low
  rule: if x is far then z is high
)";

TEST(FidelityAgainstOriginal, ImportedApproximationsMatchFuzzyliteAtTheReportedPoint) {
  for (const char* design : {kProductAndFll, kGaussianFll}) {
    SCOPED_TRACE(design);
    KnowledgeBase kb;
    const ImportResult imported = import_design_text(design, kb);
    ASSERT_TRUE(imported.ok) << imported.reason;
    // An exact import would leave no conversion distance to look at, so both designs must be
    // reported as approximated.
    ASSERT_FALSE(imported.report.exact());
    std::string reason;
    const auto original = OriginalDesign::load_text(design, &reason);
    ASSERT_TRUE(original) << reason;
    const auto r = compute_fidelity(kb, against(*original));
    const DistanceFigures& conversion = *r->outputs[0].conversion;
    const DistanceFigures& total = *r->outputs[0].total;
    // Keeps the equality below from holding trivially at 0. In the product design at a = 25, b =
    // 40 the rules fire at 0.6, 0.4 and 0.25 under the minimum, giving 45 / 1.25 = 36, but at
    // 0.45, 0.3 and 0.1 under the product, giving 25 / 0.85, about 29.4.
    EXPECT_GT(conversion.max, 0.5);
    const std::vector<double> at = *conversion.at;
    const double fuzzylite = *original->evaluate(at)[0];
    const double model = *FloatModel(kb).evaluate(at)[0];
    EXPECT_DOUBLE_EQ(std::abs(model - fuzzylite), conversion.max);
    // The total's worst point, likewise, against the 8-bit engine.
    const EnginesAt engines = evaluate_engines_at(kb, total.at_stored, {});
    // The same point in two forms: at_stored holds the integers the engine takes, at holds the
    // design units fuzzylite takes.
    EXPECT_DOUBLE_EQ(std::abs(*engines.eight_bit[0] - *original->evaluate(*total.at)[0]),
                     total.max);
  }
}

TEST(FidelityAgainstOriginal, TheProductAndAsImportedIsTheMinimum) {
  // The importer keeps the product design's terms and rules.
  KnowledgeBase kb;
  ASSERT_TRUE(import_design_text(kProductAndFll, kb).ok);
  const FloatModel imported(kb), by_hand(product_and_kb());
  // The values of a stop at 90 because no rule covers a hi with b lo: at a = 100, b = 0 nothing
  // would fire and there would be no output to dereference. At a = 90, b = 0 the first rule still
  // fires at 0.1.
  for (const double a : {0.0, 25.0, 50.0, 90.0})
    for (const double b : {0.0, 40.0, 100.0}) {
      const std::vector<double> x = {a, b};
      EXPECT_DOUBLE_EQ(*imported.evaluate(x)[0], *by_hand.evaluate(x)[0]) << a << " " << b;
    }
}

}  // namespace
}  // namespace nevra
