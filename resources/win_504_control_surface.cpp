#include "resources/win_504_control_surface.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;

// clang-format off
constexpr ControlDef kControls[] = {
    {surface_window::kClose, K::push_button, 240, 112, 55, 12, "Close"},
};
// clang-format on

}  // namespace

// 640 x 440 pixels: the plot (x 200..456, y 10..266) with its labels, the
// Close button beside it, and up to seven rows of constants from y = 335.
const ResourceDef kWin504 = {
    kSurfaceWindowId, "WIN_504", ResourceKind::window, "Control Surface", 5, 5, 320, 220, 2,
    kControls};

}  // namespace nevra
