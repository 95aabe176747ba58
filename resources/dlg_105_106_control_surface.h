// Control ids of the Control Surface Axes (DLG_105) and Control Surface
// Constant (DLG_106) dialogs.
#pragma once

namespace nevra {

constexpr int kSurfaceAxesDialogId = 105;
constexpr int kSurfaceConstantDialogId = 106;

namespace surface_axes {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kInputLabel = 3;
constexpr int kOutputLabel = 4;
constexpr int kInputList = 5;   // one entry per input
constexpr int kOutputList = 6;  // one entry per output
constexpr int kHeading = 7;
}  // namespace surface_axes

namespace surface_constant {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kValue = 3;  // the constant, selected so that typing replaces it
constexpr int kHeading = 4;
constexpr int kKind = 5;   // "Input" or "Output"
constexpr int kRange = 6;  // "min to max (units)"
constexpr int kName = 7;
}  // namespace surface_constant

}  // namespace nevra
