// Control ids of the Fidelity Report window (WIN_520).
#pragma once

namespace nevra {

constexpr int kFidelityWindowId = 520;

namespace fidelity_window {
constexpr int kOutputLabel = 1;
constexpr int kOutputSelector = 2;  // one entry per output
constexpr int kInputLabel = 3;
constexpr int kInputSelector = 4;  // the input the plot runs along
constexpr int kShowInEvaluator = 5;
constexpr int kClose = 6;
constexpr int kApplySuggestions = 7;
constexpr int kSuggestionsLabel = 8;
constexpr int kSuggestions = 9;  // one line per suggestion; a click marks or unmarks it
constexpr int kWorstPoint = 10;  // the worst point of the distance the plot marks
constexpr int kGrid = 11;        // the points measured, or the progress while measuring

// The table: a header row, then one row per distance (quantisation,
// conversion, total) with its name and one text per column.
constexpr int kColumns = 6;  // max, % of range, mean, rms, points compared, no output in one
constexpr int kRows = 3;
constexpr int kHeader = 20;   // 20..25: the column titles
constexpr int kRowName = 30;  // 30..32: the distances' names
constexpr int kCell = 40;     // 40 + 10 * row + column
}  // namespace fidelity_window

}  // namespace nevra
