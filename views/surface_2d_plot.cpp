/*
 * Draws one output as a heat map over two inputs, with contour lines, axes, a colour bar and keys,
 * and turns a mouse position into a sample and its text. surface_2d_layout derives the rectangles
 * from the client area; drawing and sample_at both rely on them, so a point finds the sample
 * painted there. Samples are stored row by row, with the row input's lowest value first, while
 * pixels run from the top, so the vertical direction is flipped wherever the two meet.
 * round_values picks the labelled values for the axes and the bar as well as the contour levels.
 */
#include "views/surface_2d_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "inference/inference.h"
#include "kb/scaled_domain.h"
#include "toolkit/plot_frame.h"
#include "views/heat_map_colours.h"

namespace nevra {
namespace {

// Margins around the map, in pixels: the vertical axis's values on the
// left, its name above, the horizontal axis's values and name below, the
// colour bar with its values and keys on the right.
constexpr int kLeftMargin = 72;
constexpr int kTopMargin = 26;
constexpr int kBottomMargin = 52;
constexpr int kRightMargin = 150;
// The least width and height of the map in pixels; below either, draw_surface_2d shows a message
// instead.
constexpr int kSmallestMap = 64;
constexpr int kBarGap = 28, kBarWidth = 18;
constexpr int kKeyHeight = 16;
constexpr int kCharWidth = 7;  // of the window's fixed font

constexpr Pen kFramePen{1, Pattern::solid, LineStyle::solid, kBlack};
// The membership functions' P2/P3 positions.
constexpr Pen kShoulderPen{2, Pattern::solid, LineStyle::solid, kRed};

// Assumes a fixed-width font; the centred and right-aligned labels are placed by this figure, so
// it has to match the font drawn.
int text_width(const std::string& text) { return kCharWidth * static_cast<int>(text.size()); }

std::string name_and_units(const char* name, const char* units) {
  return std::string(name) + " (" + units + ")";
}

// The pixel at the middle of scaled value s along a map side `length`
// pixels long that starts at `first`.
int pixel_of(int s, int first, int length) { return first + ((2 * s + 1) * length) / 510; }
// On a map 510 pixels wide each value covers two pixels: s = 0 gives offset 1 and s = 254 gives
// 509, the last column.
int column_pixel(const Rect& plot, int s) { return pixel_of(s, plot.left, plot.right - plot.left); }
int row_pixel(const Rect& plot, int s) {
  // Values grow upwards and pixels downwards, so 254 lands at the top and 0 at the bottom.
  return pixel_of(254 - s, plot.top, plot.bottom - plot.top);
}

// Both axes skip a mark whose scaled value fails this test, which would otherwise be drawn beyond
// the map's edge.
bool on_map(int s) { return s >= 0 && s <= 254; }

// How many levels lie at or below a sample.
int band(double sample, const std::vector<double>& levels) {
  // The binary search needs ascending levels. With levels 51 and 102, sample 50 gives 0, 51 gives
  // 1 and 200 gives 2.
  return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), sample) - levels.begin());
}

void draw_line(Toolkit& tk, Window win, Point from, Point to) {
  tk.move_to(win, from);
  tk.draw_line(win, to);
}

void draw_frame(Toolkit& tk, Window win, const Rect& r) {
  DrawTools tools = tk.get_normal_ctools();
  tools.pen = kFramePen;
  // A filled rectangle would paint over the picture, which is already drawn when the frame is
  // added.
  tools.brush.pattern = Pattern::hollow;
  tk.set_draw_ctools(win, tools);
  // One pixel larger on each side, so the line runs around the picture and not over its outer
  // pixels.
  tk.draw_rect(win, {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
  tk.set_draw_ctools(win, tk.get_normal_ctools());
}

void draw_horizontal_axis(Toolkit& tk, Window win, const KnowledgeBase& kb, int i,
                          const Rect& plot) {
  const int width = plot.right - plot.left;
  tk.set_cpen(win, kShoulderPen);
  for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
    // Points count from 0, so 1 and 2 are P2 and P3.
    for (int k : {1, 2}) {
      const int s = to_scaled(kb.input_mf_point(i, m, k), kb.input_min(i), kb.input_max(i));
      if (!on_map(s)) continue;
      const int x = column_pixel(plot, s);
      draw_line(tk, win, {x, plot.bottom}, {x, plot.bottom + 7});
    }
  }
  // The ticks come after the red marks and are shorter, 4 pixels against 7, so a red mark at the
  // same place still shows below the tick.
  tk.set_cpen(win, kFramePen);
  // Allows one label per 64 pixels but never fewer than two: a map 640 pixels wide gets at most
  // 10.
  for (int v : round_values(kb.input_min(i), kb.input_max(i), std::max(2, width / 64))) {
    const int s = to_scaled(static_cast<std::int16_t>(v), kb.input_min(i), kb.input_max(i));
    if (!on_map(s)) continue;
    const int x = column_pixel(plot, s);
    draw_line(tk, win, {x, plot.bottom}, {x, plot.bottom + 4});
    const std::string text = std::to_string(v);
    // Centred under the tick: "100" is 21 pixels wide and starts 10 pixels left of x.
    tk.draw_text(win, x - text_width(text) / 2, plot.bottom + 20, text);
  }
  const std::string name = name_and_units(kb.input_name(i), kb.input_units(i));
  tk.draw_text(win, plot.left + (width - text_width(name)) / 2, plot.bottom + 40, name);
}

void draw_vertical_axis(Toolkit& tk, Window win, const KnowledgeBase& kb, int i, const Rect& plot) {
  const int height = plot.bottom - plot.top;
  tk.set_cpen(win, kShoulderPen);
  for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
    for (int k : {1, 2}) {
      const int s = to_scaled(kb.input_mf_point(i, m, k), kb.input_min(i), kb.input_max(i));
      if (!on_map(s)) continue;
      const int y = row_pixel(plot, s);
      draw_line(tk, win, {plot.left - 8, y}, {plot.left, y});
    }
  }
  tk.set_cpen(win, kFramePen);
  // Labels need less room vertically, so one per 40 pixels is allowed: at most 10 on a height of
  // 400.
  for (int v : round_values(kb.input_min(i), kb.input_max(i), std::max(2, height / 40))) {
    const int s = to_scaled(static_cast<std::int16_t>(v), kb.input_min(i), kb.input_max(i));
    if (!on_map(s)) continue;
    const int y = row_pixel(plot, s);
    draw_line(tk, win, {plot.left - 5, y}, {plot.left, y});
    const std::string text = std::to_string(v);
    // Right-aligned: every label ends 10 pixels left of the map, whatever its length.
    tk.draw_text(win, plot.left - 10 - text_width(text), y + 4, text);
  }
  tk.draw_text(win, plot.left, plot.top - 10, name_and_units(kb.input_name(i), kb.input_units(i)));
}

void draw_colour_bar(Toolkit& tk, Window win, const KnowledgeBase& kb, int o, const Rect& bar) {
  const int width = bar.right - bar.left, height = bar.bottom - bar.top;
  tk.draw_text(win, bar.left, bar.top - 10, name_and_units(kb.output_name(o), kb.output_units(o)));
  // The ramp below divides by height - 1, so a single row cannot be drawn.
  if (height < 2) return;
  std::vector<Color> pixels(static_cast<std::size_t>(width) * height);
  // The top row gets ramp position 1 and the bottom row 0; with 101 rows, row 50 gets 0.5.
  for (int r = 0; r < height; ++r)
    std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(r) * width, width,
                ramp_colour(static_cast<double>(height - 1 - r) / (height - 1)));
  tk.draw_image(win, {bar.left, bar.top}, width, height, pixels);
  draw_frame(tk, win, bar);
  const int min = kb.output_min(o), max = kb.output_max(o);
  // Equal limits would divide by zero below, so the bar then stays without values.
  if (min == max) return;
  tk.set_cpen(win, kFramePen);
  for (int v : round_values(min, max, std::max(2, height / 36))) {
    // Also holds for reversed limits: with min 100 and max 0, the value 100 gives 0 and sits at
    // the bottom.
    const double t = static_cast<double>(v - min) / (max - min);
    const int y = bar.bottom - 1 - static_cast<int>(std::lround(t * (height - 1)));
    draw_line(tk, win, {bar.right, y}, {bar.right + 4, y});
    tk.draw_text(win, bar.right + 7, y + 4, std::to_string(v));
  }
}

void draw_keys(Toolkit& tk, Window win, const Rect& key) {
  DrawTools tools = tk.get_normal_ctools();
  tools.pen = kFramePen;
  tools.brush = {Pattern::solid, kNoOutputGrey};
  tk.set_draw_ctools(win, tools);
  tk.draw_rect(win, key);
  tk.set_draw_ctools(win, tk.get_normal_ctools());
  tk.draw_text(win, key.right + 7, key.bottom - 4, "no output");
  tk.set_cpen(win, kShoulderPen);
  // The box ends 16 pixels above the map's bottom edge, so this line lies 2 pixels above that
  // edge.
  const int y = key.bottom + 14;
  draw_line(tk, win, {key.left, y}, {key.right, y});
  tk.set_cpen(win, kFramePen);
  tk.draw_text(win, key.right + 7, y + 4, "MF P2/P3");
}

}  // namespace

// For a client area 800 pixels wide starting at 0, the map spans 72..650 and the bar 678..696. The
// bar ends 40 pixels above the map's bottom, leaving an 8 pixel gap and two key rows of 16.
Surface2DLayout surface_2d_layout(const Rect& client) {
  Surface2DLayout layout;
  layout.plot = {client.left + kLeftMargin, client.top + kSurface2DPictureTop + kTopMargin,
                 client.right - kRightMargin, client.bottom - kBottomMargin};
  const Rect& plot = layout.plot;
  layout.fits = plot.right - plot.left >= kSmallestMap && plot.bottom - plot.top >= kSmallestMap;
  const int bar_left = plot.right + kBarGap;
  layout.colour_bar = {bar_left, plot.top, bar_left + kBarWidth, plot.bottom - 2 * kKeyHeight - 8};
  layout.no_output_key = {bar_left, plot.bottom - 2 * kKeyHeight, bar_left + kBarWidth,
                          plot.bottom - kKeyHeight};
  return layout;
}

// Uses the same integer formulas as heat_map_pixels, and the two must change together or the
// readout would name a neighbouring sample. Right and bottom edges are outside the map.
std::optional<SamplePosition> sample_at(const Surface2DLayout& layout, Point p) {
  const Rect& plot = layout.plot;
  // Testing fits first also rules out a zero width or height in the divisions below.
  if (!layout.fits || p.h < plot.left || p.h >= plot.right || p.v < plot.top || p.v >= plot.bottom)
    return std::nullopt;
  const int x = (p.h - plot.left) * kSurfaceSamples / (plot.right - plot.left);
  const int y = 254 - (p.v - plot.top) * kSurfaceSamples / (plot.bottom - plot.top);
  return SamplePosition{x, y};
}

// Returns the multiples of a step within low..high in ascending order, where the step is the
// smallest of 1, 2 or 5 times a power of ten that gives at most `most` values.
std::vector<int> round_values(int low, int high, int most) {
  if (high < low) std::swap(low, high);
  // Widened first, since the difference of two ints can overflow an int.
  const long long span = static_cast<long long>(high) - low;
  if (span == 0) return {low};
  // The count tested below is at least 1, so a limit of 0 would never be met and the search would
  // not end.
  most = std::max(most, 2);
  long long step = 1;
  for (long long scale = 1;; scale *= 10) {
    const long long candidates[] = {scale, 2 * scale, 5 * scale};
    // span / c + 1 is the most multiples of c the range can hold. For 0..100 and at most 6 values,
    // 10 allows 11 and 20 allows 6, so the step is 20.
    const long long* fit = std::find_if(std::begin(candidates), std::end(candidates),
                                        [&](long long c) { return span / c + 1 <= most; });
    if (fit != std::end(candidates)) {
      step = *fit;
      break;
    }
  }
  std::vector<int> values;
  // The first multiple not below low. Integer division truncates towards zero, so each sign needs
  // its own form: with step 5, 7 gives 10 and -7 gives -5.
  long long first = low >= 0 ? (low + step - 1) / step * step : -(-low / step * step);
  for (long long v = first; v <= high; v += step) values.push_back(static_cast<int>(v));
  return values;
}

// Levels are on the samples' scale of 0..255: for limits 0 and 200 the step is 20, and the value
// 20 becomes level 25.5. Equal limits give no levels.
std::vector<double> contour_levels(const KnowledgeBase& kb, int output) {
  const int min = kb.output_min(output), max = kb.output_max(output);
  std::vector<double> levels;
  if (min == max) return levels;
  for (int v : round_values(min, max, 11)) {
    // Contours lie inside the range; a level at the minimum would be at or below every valid
    // sample and so separate none.
    if (v == min || v == max) continue;
    levels.push_back((v - min) * 255.0 / (max - min));
  }
  // With reversed limits the levels come out descending, but band searches them in ascending
  // order.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// Each pixel takes the colour of one sample, without blending. The result holds width * height
// pixels, top row first.
std::vector<Color> heat_map_pixels(const Surface2D& samples, int width, int height,
                                   const std::vector<double>& levels) {
  std::vector<int> column(width), row(height);
  // Worked out once per column and row, not once per pixel. At 255 samples and 510 pixels, pixels
  // 0 and 1 both show sample 0.
  for (int px = 0; px < width; ++px) column[px] = px * kSurfaceSamples / width;
  for (int py = 0; py < height; ++py) row[py] = 254 - py * kSurfaceSamples / height;
  // The band of every sample, -1 where there is no output.
  std::vector<int> bands(samples.size());
  for (std::size_t k = 0; k < samples.size(); ++k)
    bands[k] = samples[k] >= 0 && samples[k] <= 255 ? band(samples[k], levels) : -1;
  auto index = [&](int px, int py) { return row[py] * kSurfaceSamples + column[px]; };

  std::vector<Color> pixels(static_cast<std::size_t>(width) * height);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      const int here = index(px, py);
      Color colour = sample_colour(samples[here]);
      const auto crosses = [&](int there) {
        // A border with an area without output is no contour, so both samples must have a band.
        return bands[here] >= 0 && bands[there] >= 0 && bands[there] != bands[here];
      };
      // Only the right and lower neighbours are compared, which marks one side of a border;
      // testing all four would double the line. The bounds checks come first because the last
      // column and row lack such a neighbour.
      if ((px + 1 < width && crosses(index(px + 1, py))) ||
          (py + 1 < height && crosses(index(px, py + 1))))
        colour = contrasting_colour(colour);
      pixels[static_cast<std::size_t>(py) * width + px] = colour;
    }
  }
  return pixels;
}

std::string readout_text(const KnowledgeBase& kb, const Surface2DAxes& axes,
                         const Surface2D& samples, SamplePosition at) {
  const auto input_text = [&](int i, int s) {
    return std::string(kb.input_name(i)) + " " +
           std::to_string(
               to_crisp(static_cast<std::int16_t>(s), kb.input_min(i), kb.input_max(i))) +
           " " + kb.input_units(i);
  };
  const int o = axes.output;
  // `at` must lie within the samples, as a position from sample_at does; the index follows the
  // same row order as the heat map.
  const std::int16_t sample = samples[at.y * kSurfaceSamples + at.x];
  const std::string output =
      sample == NO_OUTPUT ? std::string("no output")
                          : std::to_string(to_crisp(sample, kb.output_min(o), kb.output_max(o))) +
                                " " + kb.output_units(o);
  // Typical text: "temp 20 C, flow 5 l/s: valve 30 %", with the column input first.
  return input_text(axes.column_input, at.x) + ", " + input_text(axes.row_input, at.y) + ": " +
         kb.output_name(o) + " " + output;
}

void draw_surface_2d(Toolkit& tk, Window win, const KnowledgeBase& kb, const Surface2DAxes& axes,
                     const Surface2D& samples) {
  clear_client_area(tk, win);
  const Surface2DLayout layout = surface_2d_layout(tk.get_client_rect(win));
  // Without this return, a small window could give the picture a zero or negative size.
  if (!layout.fits) {
    tk.draw_text(win, 8, kSurface2DPictureTop + 16, "Enlarge the window to see the map.");
    return;
  }
  const Rect& plot = layout.plot;
  const int width = plot.right - plot.left, height = plot.bottom - plot.top;
  // The picture goes down first, and the frame and marks are placed around it.
  tk.draw_image(win, {plot.left, plot.top}, width, height,
                heat_map_pixels(samples, width, height, contour_levels(kb, axes.output)));
  draw_frame(tk, win, plot);
  draw_horizontal_axis(tk, win, kb, axes.column_input, plot);
  draw_vertical_axis(tk, win, kb, axes.row_input, plot);
  draw_colour_bar(tk, win, kb, axes.output, layout.colour_bar);
  draw_keys(tk, win, layout.no_output_key);
}

}  // namespace nevra
