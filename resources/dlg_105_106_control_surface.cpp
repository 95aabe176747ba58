/*
 * Describes the two dialogs of the control surface as constant data: one picks an input and an
 * output from lists, the other edits a single value under labels that say what it belongs to. The
 * tables have static storage, since each ResourceDef keeps only a span over its table. Rows refer
 * to controls by the header's ids, so the order of rows need not follow the ids, and kHeading, the
 * topmost control, is not the first row in either table.
 */
#include "resources/dlg_105_106_control_surface.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;

// clang-format off
constexpr ControlDef kAxesControls[] = {
    {surface_axes::kOk,          K::push_button, 88, 80, 55,  12, "OK", true},
    {surface_axes::kCancel,      K::push_button, 8,  80, 55,  12, "Cancel"},
    {surface_axes::kInputLabel,  K::static_text, 8,  32, 28,  9,  "Input"},
    {surface_axes::kOutputLabel, K::static_text, 8,  56, 28,  9,  "Output"},
    {surface_axes::kInputList,   K::list_button, 40, 32, 104, 59, ""},
    {surface_axes::kOutputList,  K::list_button, 40, 56, 104, 59, ""},
    {surface_axes::kHeading,     K::static_text, 8,  8,  136, 9,  "Select Control Surface Axes"},
};

// Several texts here are only what the control starts with. The header gives kKind as "Input" or
// "Output" and kRange as "min to max (units)", while the table holds "Input" and "UNITS". kKind
// ends at x = 32 and kName starts at 36 on the same line, so the two read as one phrase.
constexpr ControlDef kConstantControls[] = {
    {surface_constant::kOk,      K::push_button, 88, 80, 55,  12, "OK", true},
    {surface_constant::kCancel,  K::push_button, 8,  80, 55,  12, "Cancel"},
    {surface_constant::kValue,   K::edit_field,  8,  56, 64,  11, "INPUT VAL"},
    {surface_constant::kHeading, K::static_text, 8,  8,  136, 9,  "Set Control Surface Constant for"},
    {surface_constant::kKind,    K::static_text, 8,  24, 24,  9,  "Input"},
    {surface_constant::kRange,   K::static_text, 8,  40, 136, 9,  "UNITS"},
    {surface_constant::kName,    K::static_text, 36, 24, 108, 9,  "INPUT NAME"},
};
// clang-format on

}  // namespace

// Both dialogs hold their controls in 152 x 100 layout units.
const ResourceDef kDlg105 = {kSurfaceAxesDialogId,
                             "DLG_105",
                             ResourceKind::dialog,
                             "Control Surface Axes",
                             35,
                             35,
                             152,
                             100,
                             2,
                             kAxesControls};

// With two pixels to a layout unit, the client area is 304 x 200 pixels. The heading runs from x =
// 8 to 144, which leaves the same 8 units on both sides of the 152.
const ResourceDef kDlg106 = {kSurfaceConstantDialogId,
                             "DLG_106",
                             ResourceKind::dialog,
                             "Control Surface Constant",
                             35,
                             35,
                             152,
                             100,
                             2,
                             kConstantControls};

}  // namespace nevra
