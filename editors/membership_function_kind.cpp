#include "editors/membership_function_kind.h"

#include "resources/win_501_502_membership_functions.h"

namespace nevra {

using KB = KnowledgeBase;

// clang-format off
const MfWindowKind kInputMfWindow = {
    501, "WIN_501", kMaxInputs, kInputMfPoints,
    {false, true, true, false},
    {{0, 20, {1, 2}, 2}, {128, 148, {0, 3}, 2}}, 2,
    true,
    win_501::kValue, win_501::kUnits, win_501::kSelector, win_501::kScroll, win_501::kStore,
    win_501::kClose, &App::input_mf_window,
    [](const KB& kb) -> int { return kb.num_inputs; },
    [](const KB& kb, int i) -> int { return kb.num_input_mfs[i]; },
    [](const KB& kb, int i) { return kb.input_name(i); },
    [](const KB& kb, int i) { return kb.input_units(i); },
    [](const KB& kb, int i) { return kb.input_min(i); },
    [](const KB& kb, int i) { return kb.input_max(i); },
    [](const KB& kb, int i, int m) { return kb.input_mf_name(i, m); },
    [](KB& kb, int i, int m, std::string_view t) { kb.set_input_mf_name(i, m, t); },
    [](const KB& kb, int i, int m, int k) { return kb.input_mf_point(i, m, k); },
    [](KB& kb, int i, int m, int k, std::int16_t v) { kb.set_input_mf_point(i, m, k, v); },
    [](PlotTables& t, int i, int m, int k) -> std::int16_t& { return t.plot_in_points[i][m][k]; },
    [](PlotTables& t, int i, int m, int k) -> std::int16_t& { return t.plot_in_scaled[i][m][k]; },
};

const MfWindowKind kOutputMfWindow = {
    502, "WIN_502", kMaxOutputs, 1,
    {true},
    {{0, 148, {0}, 1}}, 1,
    false,
    win_502::kValue, win_502::kUnits, win_502::kSelector, win_502::kScroll, win_502::kStore,
    win_502::kClose, &App::output_mf_window,
    [](const KB& kb) -> int { return kb.num_outputs; },
    [](const KB& kb, int o) -> int { return kb.num_output_mfs[o]; },
    [](const KB& kb, int o) { return kb.output_name(o); },
    [](const KB& kb, int o) { return kb.output_units(o); },
    [](const KB& kb, int o) { return kb.output_min(o); },
    [](const KB& kb, int o) { return kb.output_max(o); },
    [](const KB& kb, int o, int m) { return kb.output_mf_name(o, m); },
    [](KB& kb, int o, int m, std::string_view t) { kb.set_output_mf_name(o, m, t); },
    [](const KB& kb, int o, int m, int k) { return kb.output_mf_point(o, m, k); },
    [](KB& kb, int o, int m, int k, std::int16_t v) { kb.set_output_mf_point(o, m, k, v); },
    [](PlotTables& t, int o, int m, int) -> std::int16_t& { return t.plot_out_points[o][m]; },
    [](PlotTables& t, int o, int m, int) -> std::int16_t& { return t.plot_out_scaled[o][m]; },
};
// clang-format on

}  // namespace nevra
