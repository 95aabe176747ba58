// Control ids of the Fuzzy Logic Evaluator window (WIN_503).
#pragma once

namespace nevra {
constexpr int kEvaluatorWindowId = 503;
}  // namespace nevra

namespace nevra::win_503 {

constexpr int kCrispIn = 1;     // crisp value of the selected input
constexpr int kCrispOut = 2;    // crisp value of the selected output, or "N/A"
constexpr int kInMfName = 7;    // 7..14: names of the input's membership functions
constexpr int kInGrade = 15;    // 15..22: their grades
constexpr int kOutMfName = 23;  // 23..30: names of the output's singletons
constexpr int kOutGrade = 31;   // 31..38: their strengths
constexpr int kRuleStrengthLabel = 39;
constexpr int kRuleStrength = 40;
constexpr int kInputSelector = 41;
constexpr int kOutputSelector = 42;
constexpr int kCrispScroll = 43;
constexpr int kRuleList = 44;
constexpr int kInputUnits = 45;
constexpr int kOutputUnits = 46;
constexpr int kClose = 47;

constexpr int kRows = 8;  // membership function rows on each side

}  // namespace nevra::win_503
