/*
 * Defines the two variable-field dialogs as constant data. One constexpr function lays out the
 * controls at compile time and takes the differing texts as arguments, so moving or resizing a
 * control there changes both dialogs at once. Each result is kept in its own array, which a
 * ResourceDef views through a span. The include of resource_list.h matters: its extern
 * declarations give these const objects the external linkage that the table in resources.cpp
 * relies on.
 */
#include "resources/dlg_101_102_variable_fields.h"

#include <array>

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;
using namespace variable_fields;

// The two dialogs share every control; only the texts of the caption label
// and of the Delete and Add buttons name the variable kind.
constexpr std::array<ControlDef, 16> variable_fields_controls(const char* edit_label,
                                                              const char* delete_text,
                                                              const char* add_text) {
  // clang-format off
  return {{
      {kOk,           K::push_button, 88,  104, 55,  12, "OK", true},
      {kCancel,       K::push_button, 4,   104, 55,  12, "Cancel"},
      {kEditLabel,    K::static_text, 4,   8,   40,  9,  edit_label},
      {kNameLabel,    K::static_text, 4,   24,  20,  9,  "Name"},
      {kMinLabel,     K::static_text, 4,   40,  20,  9,  "Min"},
      {kMaxLabel,     K::static_text, 76,  40,  20,  9,  "Max"},
      {kUnitsLabel,   K::static_text, 4,   56,  20,  9,  "Units"},
      {kSelector,     K::list_button, 48,  8,   96,  59, ""},
      {kName,         K::edit_field,  28,  24,  116, 11, "NAME"},
      {kMin,          K::edit_field,  28,  40,  44,  11, "MIN"},
      {kMax,          K::edit_field,  100, 40,  44,  11, "MAX"},
      {kUnits,        K::edit_field,  28,  56,  116, 11, "UNITS"},
      {kDelete,       K::push_button, 4,   88,  55,  12, delete_text},
      {kAdd,          K::push_button, 88,  88,  55,  12, add_text},
      {kMfCountLabel, K::static_text, 4,   72,  104, 9,  "Number of Member Functions"},
      {kMfCount,      K::list_button, 112, 72,  32,  59, ""},
  }};
  // clang-format on
}

// Kept as a named static array because the span in kDlg101 does not own its elements; a temporary
// passed there would leave it dangling.
constexpr auto kInputControls = variable_fields_controls("Edit Input", "Delete Input", "Add Input");
constexpr auto kOutputControls =
    variable_fields_controls("Edit Output", "Delete Output", "Add Output");

}  // namespace

// clang-format off
const ResourceDef kDlg101 = {101, "DLG_101", ResourceKind::dialog, "Edit Input Fields",  35, 35, 150, 120,
                             2, kInputControls};
// The controls reach x = 144 (28 + 116) and y = 116 (104 + 12), so the 150 x 120 client area
// leaves 6 units at the right and 4 at the bottom.
const ResourceDef kDlg102 = {102, "DLG_102", ResourceKind::dialog, "Edit Output Fields", 35, 35, 150, 120,
                             2, kOutputControls};
// clang-format on

}  // namespace nevra
