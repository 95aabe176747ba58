#include "resources/win_509_simulation.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;
using namespace simulation_window;

// clang-format off
constexpr ControlDef kControls[] = {
    {kOpenPlant,  K::push_button, 2,   2,   60,  12, "Open Plant..."},
    {kOriginal,   K::push_button, 66,  2,   56,  12, "Original..."},
    {kRun,        K::push_button, 126, 2,   40,  12, "Run", true},
    {kStop,       K::push_button, 170, 2,   40,  12, "Stop"},
    {kExportCsv,  K::push_button, 214, 2,   56,  12, "Export CSV..."},
    {kExportPng,  K::push_button, 274, 2,   56,  12, "Export PNG..."},
    {kClose,      K::push_button, 354, 2,   44,  12, "Close"},
    {kStatus,     K::static_text, 2,   16,  396, 9,  "Open a plant file, then press Run."},
    {kTimeScroll, K::hscroll,     30,  226, 360, 8,  ""},
    {kReadout,    K::static_text, 2,   236, 396, 9,  ""},
    {kSummary,    K::list_box,    2,   247, 396, 51, ""},
};
// clang-format on

}  // namespace

// 800 x 600 pixels: the buttons and the status line, the states plot
// (y 72..276) and the outputs plot (y 326..430) with their labels, the
// time slider and the values at its time, and the summary table.
// clang-format off
const ResourceDef kWin509 = {
    kSimulationWindowId, "WIN_509", ResourceKind::window, "Simulation", 10, 10, 400, 300, 2,
    kControls};
// clang-format on

}  // namespace nevra
