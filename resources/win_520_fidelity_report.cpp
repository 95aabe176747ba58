/*
 * Builds the control table of the fidelity report window at compile time. The fixed controls are
 * written out by hand; the header, the row names and the cells are then appended from the column
 * and row tables, so ids and positions come from one set of loops. kWin520 refers to the finished
 * array.
 */
#include "resources/win_520_fidelity_report.h"

#include <array>

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;
using namespace fidelity_window;

constexpr const char* kHeaderTexts[kColumns] = {"max", "% range", "mean",
                                                "rms", "points",  "no output"};
constexpr const char* kRowNames[kRows] = {
    "quantisation (8-bit vs model)", "conversion (model vs original)", "total (8-bit vs original)"};
constexpr int kColumnX[kColumns] = {126, 157, 188, 219, 250, 281};
constexpr int kColumnWidth = 31;

// Must equal the number of rows listed by hand in fidelity_controls(). The generated controls
// start at this index, so a smaller value overwrites the last fixed ones and a larger one leaves
// empty entries.
constexpr int kFixedCount = 11;
// 11 + 6 + 3 + 3 * 6 = 38 entries.
constexpr int kControlCount = kFixedCount + kColumns + kRows + kRows * kColumns;

constexpr std::array<ControlDef, kControlCount> fidelity_controls() {
  // clang-format off
  std::array<ControlDef, kControlCount> c = {{
      {kOutputLabel,      K::static_text, 4,   6,   26,  9,  "Output"},
      {kOutputSelector,   K::list_button, 30,  4,   80,  59, ""},
      {kInputLabel,       K::static_text, 118, 6,   50,  9,  "Plot along"},
      {kInputSelector,    K::list_button, 168, 4,   80,  59, ""},
      {kShowInEvaluator,  K::push_button, 254, 4,   62,  12, "Show in Evaluator"},
      {kWorstPoint,       K::static_text, 4,   62,  312, 9,  ""},
      {kGrid,             K::static_text, 4,   72,  312, 9,  ""},
      {kSuggestionsLabel, K::static_text, 4,   200, 240, 9,  "Suggestions for the flagged edges (click to choose)"},
      {kSuggestions,      K::list_box,    4,   210, 240, 46, ""},
      {kApplySuggestions, K::push_button, 250, 210, 66,  12, "Apply Suggestions"},
      {kClose,            K::push_button, 250, 244, 66,  12, "Close"},
  }};
  // clang-format on
  int k = kFixedCount;
  for (int col = 0; col < kColumns; ++col)
    c[k++] = {kHeader + col, K::static_text, kColumnX[col], 22, kColumnWidth, 9, kHeaderTexts[col]};
  for (int row = 0; row < kRows; ++row) {
    // Gives y = 32, 41 and 50; the last row ends at 59, just above kWorstPoint at 62.
    const int y = 32 + 9 * row;
    c[k++] = {kRowName + row, K::static_text, 4, y, 120, 9, kRowNames[row]};
    // Row 2, column 5 gets id 40 + 20 + 5 = 65.
    for (int col = 0; col < kColumns; ++col)
      c[k++] = {kCell + 10 * row + col, K::static_text, kColumnX[col], y, kColumnWidth, 9, ""};
  }
  return c;
}

constexpr auto kControls = fidelity_controls();

}  // namespace

// 640 x 520 pixels: selectors, the table and its texts above, the plot
// (x 40..550, y 170..360) with its legend in the middle, the suggestions below.
const ResourceDef kWin520 = {
    kFidelityWindowId, "WIN_520", ResourceKind::window, "Fidelity Report", 5, 5, 320, 260, 2,
    kControls};

}  // namespace nevra
