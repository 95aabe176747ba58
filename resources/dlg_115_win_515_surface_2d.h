// Control ids of the Control Surface 2-D dialog (DLG_115), which chooses the
// two inputs and the output, and of its heat-map window (WIN_515).
#pragma once

namespace nevra {

constexpr int kSurface2DDialogId = 115;
constexpr int kSurface2DWindowId = 515;

namespace surface_2d_axes {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHeading = 3;
constexpr int kColumnLabel = 4;
constexpr int kRowLabel = 5;
constexpr int kOutputLabel = 6;
constexpr int kColumnList = 7;  // the horizontal input, one entry per input
constexpr int kRowList = 8;     // the vertical input, one entry per input
constexpr int kOutputList = 9;  // one entry per output
constexpr int kHeldLabel = 10;
constexpr int kHeldList = 11;  // "name = value units" of every other input
}  // namespace surface_2d_axes

namespace surface_2d_window {
constexpr int kExportPng = 1;
constexpr int kExportCsv = 2;
constexpr int kClose = 3;
constexpr int kStatus = 4;  // what lies under the mouse
constexpr int kHeld = 5;    // the held inputs' values
}  // namespace surface_2d_window

}  // namespace nevra
