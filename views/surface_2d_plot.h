// The picture of the two-input surface (WIN_515): the heat map of one
// output over two inputs, its contour lines at round output values, the
// axes in the inputs' units with the membership functions' P2/P3 positions
// as ticks, and the colour bar with the "no output" key. Everything is
// laid out from the client area's size, so the picture follows a resize.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inference/control_surface_2d.h"
#include "kb/knowledge_base.h"
#include "toolkit/toolkit.h"

namespace nevra {

// What a surface window shows: samples[y * 255 + x] with x the scaled
// value of column_input, y that of row_input.
struct Surface2DAxes {
  int column_input = 0;
  int row_input = 1;
  int output = 0;
};

// Client pixels of the parts of the picture. The map covers plot.left ..
// plot.right - 1 and plot.top .. plot.bottom - 1, column input rising to
// the right and row input rising upwards.
struct Surface2DLayout {
  Rect plot;
  Rect colour_bar;
  Rect no_output_key;
  bool fits = false;  // false when the window is too small for a map
};

// Where the picture stands in a client area of this size; the strip above
// kSurface2DPictureTop holds the window's controls.
inline constexpr int kSurface2DPictureTop = 84;
Surface2DLayout surface_2d_layout(const Rect& client);

struct SamplePosition {
  int x = 0, y = 0;  // scaled values of the column and row input, 0..254
};
// The sample under client pixel p, or nothing outside the map.
std::optional<SamplePosition> sample_at(const Surface2DLayout& layout, Point p);

// Values of a round step (1, 2 or 5 times a power of ten) in [low, high],
// at most `most` of them (and at least two where the range allows).
std::vector<int> round_values(int low, int high, int most);

// The scaled output levels (fractional) of the round output values that
// the contour lines follow, strictly inside the output's range.
std::vector<double> contour_levels(const KnowledgeBase& kb, int output);

// The map's pixels, row by row from the top: each pixel the colour of its
// sample, or the contrasting colour where a contour level lies between it
// and its right or lower neighbour.
std::vector<Color> heat_map_pixels(const Surface2D& samples, int width, int height,
                                   const std::vector<double>& levels);

// The status line for the sample at `at`: the two inputs and the output in
// their units.
std::string readout_text(const KnowledgeBase& kb, const Surface2DAxes& axes,
                         const Surface2D& samples, SamplePosition at);

// Clears the client area and draws the whole picture.
void draw_surface_2d(Toolkit& tk, Window win, const KnowledgeBase& kb, const Surface2DAxes& axes,
                     const Surface2D& samples);

}  // namespace nevra
