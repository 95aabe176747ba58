// The plot of the Fidelity Report window: one output along one input, the
// other inputs held, with the 8-bit, model and (when known) original
// curves, the differences between them shaded, and the worst point marked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace nevra {

// Sample s (0..254) is drawn at x = kFidelityPlotLeft + 2 s; values run
// from the output's minimum at kFidelityPlotBottom to its maximum at
// kFidelityPlotTop.
constexpr int kFidelityPlotLeft = 40;
constexpr int kFidelityPlotRight = 550;
constexpr int kFidelityPlotTop = 170;
constexpr int kFidelityPlotBottom = 360;

// The curves' colours, and the shades of the differences between them.
inline constexpr Color kEightBitColor = kBlack;
inline constexpr Color kModelColor = kBlue;
inline constexpr Color kOriginalColor = {200, 0, 0};
inline constexpr Color kQuantisationShade = {170, 200, 255};
inline constexpr Color kConversionShade = {255, 190, 190};

using Curve = std::vector<std::optional<double>>;  // one value per sample; nullopt = no output

struct FidelityPlot {
  double input_min = 0, input_max = 0;    // design units of the plotted input
  double output_min = 0, output_max = 0;  // design units of the output
  std::string input_name, output_name;
  Curve eight_bit, model, original;  // original empty when unknown
  // The worst point: its coordinate on the plotted input and the 8-bit
  // output there; nothing when no point was compared.
  std::optional<double> worst_input, worst_output;
};

// Clears the client area and draws the whole plot.
void draw_fidelity_plot(Toolkit& tk, Window win, const FidelityPlot& plot);

}  // namespace nevra
