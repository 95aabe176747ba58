// Control ids of the Edit Input Membership Functions (WIN_501) and Edit
// Output Membership Functions (WIN_502) windows. Both have a grid of name
// fields 1..8 and point fields from 9 on: field 9 + 8 * point + mf.
#pragma once

namespace nevra {

constexpr int kInputMfWindowId = 501;
constexpr int kOutputMfWindowId = 502;

namespace mf_grid {
constexpr int kRows = 8;        // one row per membership function slot
constexpr int kFirstName = 1;   // name field of mf j: 1 + j
constexpr int kFirstPoint = 9;  // point field of mf j, point k: 9 + 8k + j
constexpr int name_field(int mf) { return kFirstName + mf; }
constexpr int point_field(int mf, int point) { return kFirstPoint + kRows * point + mf; }
}  // namespace mf_grid

namespace win_501 {
constexpr int kValue = 41;
constexpr int kUnits = 42;
constexpr int kMfHeading = 43;
constexpr int kPointHeading = 44;  // 44..47: "P1".."P4"
constexpr int kSelector = 48;
constexpr int kScroll = 49;
constexpr int kStore = 50;
constexpr int kClose = 51;
}  // namespace win_501

namespace win_502 {
constexpr int kValue = 17;
constexpr int kUnits = 18;
constexpr int kMfHeading = 19;
constexpr int kPointHeading = 20;
constexpr int kStore = 21;
constexpr int kSelector = 22;
constexpr int kScroll = 23;
constexpr int kClose = 24;
}  // namespace win_502

}  // namespace nevra
