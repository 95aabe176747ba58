#include "resources/dlg_115_win_515_surface_2d.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;

// clang-format off
constexpr ControlDef kAxesControls[] = {
    {surface_2d_axes::kOk,           K::push_button, 132, 150, 55,  12, "OK", true},
    {surface_2d_axes::kCancel,       K::push_button, 8,   150, 55,  12, "Cancel"},
    {surface_2d_axes::kHeading,      K::static_text, 8,   8,   180, 9,  "Select the Inputs and the Output"},
    {surface_2d_axes::kColumnLabel,  K::static_text, 8,   26,  64,  9,  "Horizontal"},
    {surface_2d_axes::kRowLabel,     K::static_text, 8,   44,  64,  9,  "Vertical"},
    {surface_2d_axes::kOutputLabel,  K::static_text, 8,   62,  64,  9,  "Output"},
    {surface_2d_axes::kColumnList,   K::list_button, 76,  25,  111, 59, ""},
    {surface_2d_axes::kRowList,      K::list_button, 76,  43,  111, 59, ""},
    {surface_2d_axes::kOutputList,   K::list_button, 76,  61,  111, 59, ""},
    {surface_2d_axes::kHeldLabel,    K::static_text, 8,   82,  180, 9,  "Held at the evaluator's crisp inputs"},
    {surface_2d_axes::kHeldList,     K::list_box,    8,   93,  179, 50, ""},
};

constexpr ControlDef kWindowControls[] = {
    {surface_2d_window::kExportPng, K::push_button, 4,  3,  64,  12, "Export PNG ..."},
    {surface_2d_window::kExportCsv, K::push_button, 72, 3,  64,  12, "Export CSV ..."},
    {surface_2d_window::kClose,     K::push_button, 140, 3, 44,  12, "Close"},
    {surface_2d_window::kStatus,    K::static_text, 4,  19, 326, 9,  ""},
    {surface_2d_window::kHeld,      K::static_text, 4,  30, 326, 9,  ""},
};
// clang-format on

}  // namespace

// The dialog: three drop-down lists over the list of held inputs.
const ResourceDef kDlg115 = {
    kSurface2DDialogId, "DLG_115", ResourceKind::dialog, "Control Surface 2-D", 35, 35, 196, 170, 2,
    kAxesControls};

// The window: 668 x 600 pixels to start with, and resizable; the controls
// keep the strip above y = 84, the map and its keys fill the rest.
const ResourceDef kWin515 = {
    kSurface2DWindowId, "WIN_515", ResourceKind::window, "Control Surface 2-D", 10, 10, 334, 300, 2,
    kWindowControls};

}  // namespace nevra
