// Control ids of the Edit Rules (DLG_103) and Add Rule (DLG_104) dialogs.
#pragma once

namespace nevra {
constexpr int kEditRulesDialogId = 103;
constexpr int kAddRuleDialogId = 104;
}  // namespace nevra

namespace nevra::edit_rules {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kDeleteRule = 3;
constexpr int kAddRule = 4;
constexpr int kRuleList = 5;

}  // namespace nevra::edit_rules

namespace nevra::add_rule {

constexpr int kOk = 1;  // adds the last consequent and commits the rule
constexpr int kCancel = 2;
constexpr int kAnd = 3;
constexpr int kThen = 4;        // adds the last antecedent
constexpr int kRuleLines = 5;   // the rule being built
constexpr int kConnective = 6;  // "IF", "AND" or "THEN": the next term's
constexpr int kIsLabel = 7;
constexpr int kVariable = 8;  // inputs, then outputs
constexpr int kMf = 9;        // membership functions of the chosen variable

}  // namespace nevra::add_rule
