/*
 * Builds the evaluator window's control table at compile time, with inputs on the left half and
 * outputs on the right. The fixed controls are written out first, then a loop appends four texts
 * for each membership function row: name and grade of the input, name and grade of the output.
 * Handlers can reach a row's text as a base id plus the row number, so each of the four id ranges
 * must stay contiguous.
 */
#include "resources/win_503_evaluator.h"

#include <array>

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;
using namespace win_503;

// The text arrays below list eight strings each. A larger count would leave null texts at their
// ends, and a smaller one would not compile.
constexpr int kRowCount = kRows;
constexpr const char* kInMfTexts[kRowCount] = {"INMF1", "INMF2", "INMF3", "INMF4",
                                               "INMF5", "INMF6", "INMF7", "INMF8"};
constexpr const char* kInGradeTexts[kRowCount] = {"INF1", "INF2", "INF3", "INF4",
                                                  "INF5", "INF6", "INF7", "INF8"};
constexpr const char* kOutMfTexts[kRowCount] = {"OUTMF1", "OUTMF2", "OUTMF3", "OUTMF4",
                                                "OUTMF5", "OUTMF6", "OUTMF7", "OUTMF8"};
constexpr const char* kOutGradeTexts[kRowCount] = {"OUTF1", "OUTF2", "OUTF3", "OUTF4",
                                                   "OUTF5", "OUTF6", "OUTF7", "OUTF8"};

// Must equal the number of rows written out in evaluator_controls(), because the loop there starts
// writing at this index. If it were larger, blank entries with id 0 would remain between the two
// groups.
constexpr int kFixedCount = 15;
constexpr int kControlCount = kFixedCount + 4 * kRowCount;

// The four column headings use the plain ids 3 to 6, so no other control of this window may take
// those values.
constexpr std::array<ControlDef, kControlCount> evaluator_controls() {
  // clang-format off
  std::array<ControlDef, kControlCount> c = {{
      {kCrispIn,           K::static_text, 84,  56,  24,  9,  "CRISP IN"},
      {kCrispOut,          K::static_text, 212, 56,  24,  9,  "CRISP OUT"},
      {3,                  K::static_text, 4,   80,  76,  8,  "Membership Function"},
      {4,                  K::static_text, 84,  80,  36,  8,  "Fuzzy In"},
      {5,                  K::static_text, 132, 80,  76,  9,  "Membership Function"},
      {6,                  K::static_text, 212, 80,  36,  9,  "Fuzzy Out"},
      {kRuleStrengthLabel, K::static_text, 212, 160, 52,  8,  "Rule Strength"},
      {kRuleStrength,      K::static_text, 210, 168, 60,  9,  "RULE STRENGTH"},
      {kInputSelector,     K::list_button, 4,   56,  76,  59, ""},
      {kOutputSelector,    K::list_button, 132, 56,  76,  59, ""},
      {kCrispScroll,       K::hscroll,     4,   48,  124, 8,  ""},
      {kRuleList,          K::list_box,    4,   152, 204, 48, ""},
      {kInputUnits,        K::static_text, 84,  64,  48,  8,  "INPUT UNITS"},
      {kOutputUnits,       K::static_text, 212, 64,  48,  8,  "OUTPUT UNITS"},
      {kClose,             K::push_button, 212, 184, 55,  12, "Close"},
  }};
  // clang-format on
  for (int k = 0; k < kRowCount; ++k) {
    // Rows are 8 units apart with no gap. Row 7 starts at 144 and ends at 152, exactly where the
    // rule list begins.
    const int y = 88 + 8 * k;
    // The table runs row by row while the ids run column by column. For k = 2 the four entries go
    // to indices 23 to 26, all at y = 104, each with its column's base id + 2.
    c[kFixedCount + 4 * k + 0] = {kInMfName + k, K::static_text, 4, y, 76, 8, kInMfTexts[k]};
    c[kFixedCount + 4 * k + 1] = {kInGrade + k, K::static_text, 84, y, 36, 8, kInGradeTexts[k]};
    c[kFixedCount + 4 * k + 2] = {kOutMfName + k, K::static_text, 132, y, 76, 8, kOutMfTexts[k]};
    c[kFixedCount + 4 * k + 3] = {kOutGrade + k, K::static_text, 212, y, 36, 8, kOutGradeTexts[k]};
  }
  return c;
}

constexpr auto kControls = evaluator_controls();

}  // namespace

// The rule list ends at y = 200 (152 + 48), so the height has no room to spare.
const ResourceDef kWin503 = {
    503, "WIN_503", ResourceKind::window, "Fuzzy Logic Evaluator", 5, 5, 280, 200, 2, kControls};

}  // namespace nevra
