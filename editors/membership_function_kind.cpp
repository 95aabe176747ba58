/*
 * Fills in the two parameter tables through which one window implementation edits either inputs or
 * outputs. Each table joins fixed numbers, such as control ids and hit bands, with lambdas that
 * forward to the knowledge base or return a reference into the plot tables. The lambdas pass
 * indices on unchecked, so callers must supply ones that fit the tables.
 */
#include "editors/membership_function_kind.h"

#include "resources/win_501_502_membership_functions.h"

namespace nevra {

using KB = KnowledgeBase;

// Point indices run from 0 to 3 for P1 to P4, so {1, 2} in a band means P2 and P3. Band limits are
// exclusive: a press at v 10 looks at P2 and P3, one at v 140 at P1 and P4, and one at v 60 falls
// in neither band and leaves the selection as it was.
const MfWindowKind kInputMfWindow = {
    .resource_id = kInputMfWindowId,
    .change_name = "Store Input Membership Functions",
    .max_variables = kMaxInputs,
    .points = kInputMfPoints,
    .marker_on_top = {false, true, true, false},
    // P2 and P3 are grabbed near the top of the plot, P1 and P4 near the bottom.
    .bands = {{0, 20, {1, 2}, 2}, {128, 148, {0, 3}, 2}},
    .band_count = 2,
    .note_refused_value = true,
    .value_id = win_501::kValue,
    .units_id = win_501::kUnits,
    .selector_id = win_501::kSelector,
    .scroll_id = win_501::kScroll,
    .store_id = win_501::kStore,
    .close_id = win_501::kClose,
    .open_window = &App::input_mf_window,
    .num_variables = [](const KB& kb) -> int { return kb.num_inputs; },
    .num_mfs = [](const KB& kb, int i) -> int { return kb.num_input_mfs[i]; },
    .name = [](const KB& kb, int i) { return kb.input_name(i); },
    .units = [](const KB& kb, int i) { return kb.input_units(i); },
    .min = [](const KB& kb, int i) { return kb.input_min(i); },
    .max = [](const KB& kb, int i) { return kb.input_max(i); },
    .mf_name = [](const KB& kb, int i, int m) { return kb.input_mf_name(i, m); },
    .set_mf_name = [](KB& kb, int i, int m, std::string_view t) { kb.set_input_mf_name(i, m, t); },
    .mf_point = [](const KB& kb, int i, int m, int k) { return kb.input_mf_point(i, m, k); },
    .set_mf_point = [](KB& kb, int i, int m, int k,
                       std::int16_t v) { kb.set_input_mf_point(i, m, k, v); },
    .plot_point = [](PlotTables& t, int i, int m, int k) -> std::int16_t& {
      // The reference lets the window write a working point here and the plot read it back for
      // scaling.
      return t.plot_in_points[i][m][k];
    },
    .plot_scaled = [](PlotTables& t, int i, int m, int k) -> std::int16_t& {
      return t.plot_in_scaled[i][m][k];
    },
};

// A singleton has only point 0, so one band covers v 1 to 147. The second band stays zeroed, and
// band_count keeps the hit test from reading it.
const MfWindowKind kOutputMfWindow = {
    .resource_id = kOutputMfWindowId,
    .change_name = "Store Output Membership Functions",
    .max_variables = kMaxOutputs,
    .points = 1,
    .marker_on_top = {true},
    .bands = {{0, 148, {0}, 1}},
    .band_count = 1,
    .note_refused_value = false,
    .value_id = win_502::kValue,
    .units_id = win_502::kUnits,
    .selector_id = win_502::kSelector,
    .scroll_id = win_502::kScroll,
    .store_id = win_502::kStore,
    .close_id = win_502::kClose,
    .open_window = &App::output_mf_window,
    .num_variables = [](const KB& kb) -> int { return kb.num_outputs; },
    .num_mfs = [](const KB& kb, int o) -> int { return kb.num_output_mfs[o]; },
    .name = [](const KB& kb, int o) { return kb.output_name(o); },
    .units = [](const KB& kb, int o) { return kb.output_units(o); },
    .min = [](const KB& kb, int o) { return kb.output_min(o); },
    .max = [](const KB& kb, int o) { return kb.output_max(o); },
    .mf_name = [](const KB& kb, int o, int m) { return kb.output_mf_name(o, m); },
    .set_mf_name = [](KB& kb, int o, int m, std::string_view t) { kb.set_output_mf_name(o, m, t); },
    .mf_point = [](const KB& kb, int o, int m, int k) { return kb.output_mf_point(o, m, k); },
    .set_mf_point = [](KB& kb, int o, int m, int k,
                       std::int16_t v) { kb.set_output_mf_point(o, m, k, v); },
    .plot_point = [](PlotTables& t, int o, int m, int) -> std::int16_t& {
      // The point index is ignored because the table holds one value per output membership
      // function.
      return t.plot_out_points[o][m];
    },
    .plot_scaled = [](PlotTables& t, int o, int m, int) -> std::int16_t& {
      return t.plot_out_scaled[o][m];
    },
};

}  // namespace nevra
