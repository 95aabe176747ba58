// A small RGB image that the scripted toolkit paints drawing calls into,
// with the same pixel rules as the Qt backend's client image: no
// antialiasing, and exclusive-or mode as "not source xor destination", so
// a pen shows its own colour on white and drawing a figure twice restores
// every pixel.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace nevra {

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height);  // filled white

  int width() const { return width_; }
  int height() const { return height_; }
  // White outside the image.
  Color pixel(int x, int y) const;
  // How many pixels have exactly this colour.
  int count(Color c) const;
  // How many pixels differ from `other` (which must be the same size).
  int count_different(const Raster& other) const;
  friend bool operator==(const Raster& a, const Raster& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ && a.pixels_ == b.pixels_;
  }

  // A line from a to b, both ends included. A pen of width w covers a w x w
  // square at every point of the line (from x - w/2, y - w/2). A dotted pen
  // draws every other point. A hollow pen draws nothing.
  void line(Point a, Point b, const Pen& pen, DrawMode mode);
  // A rectangle covering left..right-1, top..bottom-1: filled with a solid
  // brush, outlined inside its edge with the pen.
  void rect(const Rect& r, const Pen& pen, const Brush& brush, DrawMode mode);
  // The ellipse inscribed in r, filled and outlined likewise.
  void oval(const Rect& r, const Pen& pen, const Brush& brush, DrawMode mode);

  // Pixels given row by row, copied with their top-left corner at `at`;
  // those outside the image are left out.
  void image(Point at, int width, int height, std::span<const Color> pixels);

  // Writes a binary PPM, for looking at a failing test; to a stream it
  // leaves open.
  bool write_ppm(const std::string& path) const;
  bool write_ppm(std::FILE* out) const;
  // A binary PPM as write_ppm writes it; nothing when it is not one.
  static std::optional<Raster> read_ppm(const std::string& path);

 private:
  // Paints one figure: each pixel it covers is painted once, however many
  // times the figure's shape touches it, so exclusive-or inverts it once.
  class Figure;

  int width_ = 0, height_ = 0;
  std::vector<Color> pixels_;
  // The figure that last painted each pixel; lets a figure skip pixels it
  // already painted without a mask of the whole image.
  std::vector<unsigned> painted_by_;
  unsigned figure_ = 0;
};

}  // namespace nevra
