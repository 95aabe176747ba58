/*
 * Builds the control tables of the two membership function windows at compile time. add_grid()
 * writes the edit fields at the front of an array, then input_controls() or output_controls()
 * copies its own fixed controls in behind them. The windows differ in the number of point columns,
 * four against one, and so in the ids that follow the grid. In both tables the control at index n
 * has id n + 1.
 */
#include "resources/win_501_502_membership_functions.h"

#include <array>

#include "resources/resource_list.h"

namespace nevra {
namespace {

using K = ControlKind;
using namespace mf_grid;

constexpr const char* kMfTexts[kRows] = {"MF1", "MF2", "MF3", "MF4", "MF5", "MF6", "MF7", "MF8"};
constexpr const char* kPointTexts[4] = {"P1", "P2", "P3", "P4"};

// The grid: a name field and `points` point fields in each of the eight rows.
template <std::size_t N>
constexpr void add_grid(std::array<ControlDef, N>& c, int points) {
  // Running write position: the eight name fields take 0 to 7 and the points follow.
  int n = 0;
  for (int j = 0; j < kRows; ++j)
    c[n++] = {name_field(j), K::edit_field, 4, 110 + 11 * j, 76, 11, kMfTexts[j]};
  // Points form the outer loop so that the table keeps the order of point_field(). For j = 3 and k
  // = 2 the id is 9 + 16 + 3 = 28, the index 27, and the field sits at x = 152, y = 143.
  for (int k = 0; k < points; ++k)
    for (int j = 0; j < kRows; ++j)
      c[n++] = {point_field(j, k), K::edit_field, 88 + 32 * k, 110 + 11 * j, 24, 11,
                kPointTexts[k]};
}

// 51 is 8 names + 8 x 4 points + 11 fixed controls. The array size, the loop bound and the copy
// offset must change together.
constexpr std::array<ControlDef, 51> input_controls() {
  using namespace win_501;
  std::array<ControlDef, 51> c{};
  // Fills indices 0 to 39, which is why the fixed controls are copied in from 40 on.
  add_grid(c, 4);
  // The scroll bar is given the height of WIN_502's: a bar of height 0
  // would not show.
  // clang-format off
  const ControlDef fixed[] = {
      {kValue,            K::static_text, 184, 80, 24, 9,  "VALUE"},
      {kUnits,            K::static_text, 212, 80, 56, 9,  "UNITS"},
      {kMfHeading,        K::static_text, 4,   96, 76, 9,  "Membership Function"},
      {kPointHeading,     K::static_text, 88,  96, 24, 9,  "P1"},
      {kPointHeading + 1, K::static_text, 120, 96, 24, 9,  "P2"},
      {kPointHeading + 2, K::static_text, 152, 96, 24, 9,  "P3"},
      {kPointHeading + 3, K::static_text, 184, 96, 24, 9,  "P4"},
      {kSelector,         K::list_button, 4,   80, 76, 59, ""},
      {kScroll,           K::hscroll,     88,  80, 92, 8,  ""},
      {kStore,            K::push_button, 212, 96, 55, 12, "Store"},
      {kClose,            K::push_button, 212, 112, 55, 12, "Close"},
  };
  // clang-format on
  for (int n = 0; n < 11; ++n) c[40 + n] = fixed[n];
  return c;
}

// 24 is 8 names + 8 points + 8 fixed controls, with the fixed ones starting at index 16.
constexpr std::array<ControlDef, 24> output_controls() {
  using namespace win_502;
  std::array<ControlDef, 24> c{};
  add_grid(c, 1);
  // clang-format off
  const ControlDef fixed[] = {
      {kValue,        K::static_text, 184, 80,  24, 9,  "VALUE"},
      {kUnits,        K::static_text, 212, 80,  56, 9,  "UNITS"},
      {kMfHeading,    K::static_text, 4,   96,  76, 9,  "Membership Function"},
      {kPointHeading, K::static_text, 88,  96,  24, 9,  "P1"},
      {kStore,        K::push_button, 212, 96,  55, 12, "Store"},
      {kSelector,     K::list_button, 4,   80,  65, 59, ""},
      {kScroll,       K::hscroll,     88,  80,  92, 8,  ""},
      {kClose,        K::push_button, 212, 112, 55, 12, "Close"},
  };
  // clang-format on
  for (int n = 0; n < 8; ++n) c[16 + n] = fixed[n];
  return c;
}

// Being constexpr, the build runs in the compiler, so a write past the end of the array is a
// compile error.
constexpr auto kInputControls = input_controls();
constexpr auto kOutputControls = output_controls();

}  // namespace

// clang-format off
const ResourceDef kWin501 = {501, "WIN_501", ResourceKind::window, "Edit Input Membership Functions",
                             5, 20, 270, 200, 2, kInputControls};
// The last grid row starts at y = 110 + 77 = 187 and ends at 198, just inside the height of 200.
const ResourceDef kWin502 = {502, "WIN_502", ResourceKind::window, "Edit Output Membership Functions",
                             10, 20, 270, 200, 2, kOutputControls};
// clang-format on

}  // namespace nevra
