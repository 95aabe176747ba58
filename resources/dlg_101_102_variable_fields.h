// Control ids of the Edit Input Fields (DLG_101) and Edit Output Fields
// (DLG_102) dialogs. Both dialogs have the same controls; only three texts
// differ.
#pragma once

namespace nevra {
constexpr int kInputFieldsDialogId = 101;
constexpr int kOutputFieldsDialogId = 102;
}  // namespace nevra

namespace nevra::variable_fields {

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kEditLabel = 3;
constexpr int kNameLabel = 4;
constexpr int kMinLabel = 5;
constexpr int kMaxLabel = 6;
constexpr int kUnitsLabel = 7;
constexpr int kSelector = 8;  // one entry per variable
constexpr int kName = 9;
constexpr int kMin = 10;
constexpr int kMax = 11;
constexpr int kUnits = 12;
constexpr int kDelete = 13;
constexpr int kAdd = 14;
constexpr int kMfCountLabel = 15;
constexpr int kMfCount = 16;  // entries "1" to "8"

}  // namespace nevra::variable_fields
