#include "interop/fidelity_edges.h"

#include <gtest/gtest.h>

#include "interop/fidelity_fixtures.h"

namespace nevra {
namespace {

using testing::build_kb;

TEST(FidelityEdges, SlopesAndEnds) {
  struct Case {
    const char* what;
    KnowledgeBase kb;
    int term;
    EdgeKind edge;
    std::optional<double> design_slope;
    std::optional<int> target_slope;
    double design_end, target_end;
    bool flagged;
  };
  const Case cases[] = {
      // 39.8 scaled units: 6.4 against 6, the end 2.7 scaled units (1 % is 2.55) later.
      {"slope 6", testing::slope_six_kb(), 1, EdgeKind::kRising, 2550.0 / 398, 6, 139.8, 142.5,
       true},
      {"vertical rise", testing::slope_six_kb(), 0, EdgeKind::kRising, std::nullopt, std::nullopt,
       0, 0, false},
      {"vertical fall", testing::slope_six_kb(), 1, EdgeKind::kFalling, std::nullopt, std::nullopt,
       255, 255, false},
      // 102 scaled units from 51: slope 2.5 rounds to 3, so the edge ends at 51 + 85.
      {"falling 2.5", testing::ramp_kb(), 0, EdgeKind::kFalling, 2.5, 3, 60, 136 / 2.55, true},
      {"whole range", testing::identity_kb(), 1, EdgeKind::kRising, 1, 1, 255, 255, false},
      // 5 scaled units: 51 exactly; the end moves by 0.0 -> 5.
      {"steep", build_kb(1, {{"x", 0, 255, {{"T", {100, 105, 200, 200}}}}}, {}, {}), 0,
       EdgeKind::kRising, 51, 51, 105, 105, false},
      // 0.5 scaled units: 510 capped to 255, the target takes a whole unit.
      {"capped", build_kb(1, {{"x", 0, 510, {{"T", {100, 101, 200, 200}}}}}, {}, {}), 0,
       EdgeKind::kRising, 510, 255, 101, 102, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto a = analyse_edge(c.kb, 0, c.term, c.edge);
    ASSERT_TRUE(a.has_value());
    ASSERT_EQ(a->design_slope.has_value(), c.design_slope.has_value());
    if (c.design_slope) {
      EXPECT_DOUBLE_EQ(*a->design_slope, *c.design_slope);
    }
    EXPECT_EQ(a->target_slope, c.target_slope);
    EXPECT_NEAR(a->design_end, c.design_end, 1e-9);
    EXPECT_NEAR(a->target_end, c.target_end, 1e-4);
    EXPECT_EQ(a->flagged, c.flagged);
  }
}

TEST(FidelityEdges, EveryEdgeOfEveryTermInOrder) {
  const auto all = analyse_edges(testing::three_input_kb());
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all[0].input, 0);
  EXPECT_EQ(all[0].edge, EdgeKind::kRising);
  EXPECT_EQ(all[1].edge, EdgeKind::kFalling);
  EXPECT_EQ(all[2].term, 1);
  EXPECT_EQ(all[11].input, 2);
  // b's NEG falls from -20 to 10 over -50..50: in design units, not scaled ones.
  EXPECT_DOUBLE_EQ(all[5].design_end, 10);
}

TEST(FidelityEdges, ReversedRangesAndPointsAreLeftOut) {
  const KnowledgeBase kb = build_kb(
      1, {{"r", 100, 0, {{"T", {10, 20, 30, 40}}}}, {"x", 0, 100, {{"BACK", {50, 40, 60, 70}}}}},
      {}, {});
  const auto all = analyse_edges(kb);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].input, 1);
  EXPECT_EQ(all[0].edge, EdgeKind::kFalling);
}

TEST(FidelityEdges, SuggestionsAreTheNearestExactEnds) {
  const KnowledgeBase kb = testing::slope_six_kb();
  const auto edge = analyse_edge(kb, 0, 1, EdgeKind::kRising);
  const auto found = suggest_edge_fixes(kb, *edge);
  // 2550 / (P2 - 1000) whole: 425 (slope 6) and 255 (slope 10) are the
  // divisors of 2550 on either side of 398.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].point, 1);
  EXPECT_EQ(found[0].from, 1398);
  EXPECT_EQ(found[0].to, 1425);
  EXPECT_EQ(found[1].to, 1255);
  for (const EdgeSuggestion& s : found) {
    KnowledgeBase after = kb;
    apply_edge_suggestion(after, s);
    const auto a = analyse_edge(after, 0, 1, EdgeKind::kRising);
    EXPECT_DOUBLE_EQ(*a->design_slope, *a->target_slope);
    EXPECT_NEAR(a->target_end, a->design_end, 1e-9);
    EXPECT_EQ(after.input_mf_scaled(0, 1, 1), *a->target_slope);  // scaled fields recomputed
  }
}

TEST(FidelityEdges, SuggestionsKeepThePointsInOrder) {
  // P3 = 1029 leaves no exact width above 28 for the rise from 1000 (30
  // would be one); the fall from 1029 may grow past the range.
  const KnowledgeBase kb =
      build_kb(10, {{"x", 0, 2550, {{"T", {1000, 1028, 1029, 1419}}}}}, {}, {});
  const auto rise = suggest_edge_fixes(kb, *analyse_edge(kb, 0, 0, EdgeKind::kRising));
  ASSERT_EQ(rise.size(), 1u);
  EXPECT_EQ(rise[0].to, 1025);  // 2550 / 25 = 102
  const auto fall = suggest_edge_fixes(kb, *analyse_edge(kb, 0, 0, EdgeKind::kFalling));
  ASSERT_EQ(fall.size(), 2u);
  EXPECT_EQ(fall[0].point, 3);
  EXPECT_EQ(fall[0].to, 1029 + 425);  // 390 -> 425 (slope 6) before 255 (slope 10)
  EXPECT_EQ(fall[1].to, 1029 + 255);
}

}  // namespace
}  // namespace nevra
