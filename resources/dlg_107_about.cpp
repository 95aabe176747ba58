// DLG_107, the about box: product, version, credit and contact lines.
// Every static text spans the dialog and is centred.
#include "resources/dlg_107_about.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

// Rows are listed from top to bottom by y, while the ids follow another order, so a row's position
// in the table says nothing about its id.
constexpr auto kText = ControlKind::static_text;
// The alignment is the last member of ControlDef, so each row must also spell out is_default
// before it. Only the OK button passes true there.
constexpr auto kCentre = TextAlign::center;

// clang-format off
constexpr ControlDef kControls[] = {
    {kAboutProduct,       kText, 8,   8, 184, 8, "NEVRA",                                 false, kCentre},
    {kAboutVersion,       kText, 8,  16, 184, 8, "Version 1.02",                          false, kCentre},
    {kAboutDevelopedBy,   kText, 8,  32, 184, 9, "developed by",                          false, kCentre},
    {kAboutCredit1,       kText, 8,  48, 184, 8, "the NEVRA project",                     false, kCentre},
    {kAboutCredit2,       kText, 8,  56, 184, 8, "a design tool for small",               false, kCentre},
    {kAboutCredit3,       kText, 8,  64, 184, 8, "fuzzy-logic controllers",               false, kCentre},
    {kAboutOk,            ControlKind::push_button, 72, 80, 55, 12, "OK",                 true,  kCentre},
    {kAboutContact1,      kText, 8,  96, 184, 9, "Please report problems in the",         false, kCentre},
    {kAboutContact2,      kText, 8, 104, 184, 9, "issue tracker of the NEVRA project.",   false, kCentre},
    {kAboutClosingCredit, kText, 8, 112, 184, 8, "Thank you for using NEVRA.",            false, kCentre},
};
// clang-format on

}  // namespace

// The texts start at 8 and are 184 wide, so they centre on x = 100, the middle of the 200 units.
// The last line ends at y = 120 (112 + 8), 8 units above the bottom edge.
const ResourceDef kDlg107 = {
    kAboutDlgId, "DLG_107", ResourceKind::dialog, "About NEVRA", 50, 50, 200, 128, 2, kControls};

}  // namespace nevra
