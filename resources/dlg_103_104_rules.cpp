/*
 * Describes the rule list dialog and the rule building dialog as constant tables. Each table row
 * ties a control id to a kind, a place and a text, and each ResourceDef views one table through a
 * span, so the row count follows the table. The ids come from two namespaces because they are
 * unique only within a dialog: 3 is kDeleteRule in one and kAnd in the other.
 */
#include "resources/dlg_103_104_rules.h"

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;

// clang-format off
constexpr ControlDef kEditRulesControls[] = {
    {edit_rules::kOk,         K::push_button, 88, 88, 55,  12, "OK", true},
    {edit_rules::kCancel,     K::push_button, 4,  88, 55,  12, "Cancel"},
    {edit_rules::kDeleteRule, K::push_button, 4,  72, 55,  12, "Delete Rule"},
    {edit_rules::kAddRule,    K::push_button, 88, 72, 55,  12, "Add Rule ..."},
    {edit_rules::kRuleList,   K::list_box,    4,  0,  140, 64, ""},
};

// The row at y = 48 reads from left to right like a rule term: the connective at x = 0, the
// variable list at 20 to 92, "IS" at 96 to 108, then the membership function list at 108 to 180.
constexpr ControlDef kAddRuleControls[] = {
    {add_rule::kOk,         K::push_button, 108, 80, 55,  12, "OK", true},
    {add_rule::kCancel,     K::push_button, 20,  80, 55,  12, "Cancel"},
    {add_rule::kAnd,        K::push_button, 20,  64, 55,  12, "AND"},
    {add_rule::kThen,       K::push_button, 108, 64, 55,  12, "THEN"},
    {add_rule::kRuleLines,  K::list_box,    4,   0,  176, 40, ""},
    {add_rule::kConnective, K::static_text, 0,   48, 20,  9,  "IF"},
    {add_rule::kIsLabel,    K::static_text, 96,  48, 12,  9,  "IS"},
    {add_rule::kVariable,   K::list_button, 20,  48, 72,  59, ""},
    {add_rule::kMf,         K::list_button, 108, 48, 72,  59, ""},
};
// clang-format on

}  // namespace

// clang-format off
const ResourceDef kDlg103 = {103, "DLG_103", ResourceKind::dialog, "Edit Rules", 35, 35, 148, 104, 2,
                             kEditRulesControls};
// Width 184 is the 180 units reached by the lists (4 + 176 and 108 + 72) plus a margin of 4.
const ResourceDef kDlg104 = {104, "DLG_104", ResourceKind::dialog, "Add Rule",   35, 35, 184, 96,  2,
                             kAddRuleControls};
// clang-format on

}  // namespace nevra
