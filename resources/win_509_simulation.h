// Control ids of the Simulation window (WIN_509).
#pragma once

namespace nevra {

constexpr int kSimulationWindowId = 509;

namespace simulation_window {
constexpr int kOpenPlant = 1;
constexpr int kOriginal = 2;
constexpr int kRun = 3;
constexpr int kStop = 4;
constexpr int kExportCsv = 5;
constexpr int kExportPng = 6;
constexpr int kClose = 7;
constexpr int kStatus = 8;
constexpr int kTimeScroll = 9;
constexpr int kReadout = 10;
constexpr int kSummary = 11;

// The two plots in the client area, in window pixels: the recorded states
// and the setpoint above, the controller outputs below.
constexpr int kPlotLeft = 60, kPlotRight = 780;
constexpr int kStatesTop = 72, kStatesBottom = 276;
constexpr int kOutputsTop = 326, kOutputsBottom = 430;
}  // namespace simulation_window

}  // namespace nevra
