/*
 * Paints lines, rectangles, ovals and images into a grid of pixels stored row by row, and saves
 * and loads that grid as a binary PPM. Each line, fill or outline goes through a Figure, which
 * clips to the image, applies the draw mode and stamps painted pixels with its number. Fill and
 * outline are separate figures, so their areas must not overlap, or exclusive-or would invert the
 * shared pixels twice. image() bypasses both stamps and draw mode.
 */
#include "support/raster.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nevra {

class Raster::Figure {
 public:
  // Numbers start at 1 because 0 in painted_by_ marks a pixel no figure has painted.
  Figure(Raster& r, Color c, DrawMode mode) : r_(r), color_(c), mode_(mode), id_(++r.figure_) {}
  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= r_.width_ || y >= r_.height_) return;
    const std::size_t i = static_cast<std::size_t>(y) * r_.width_ + x;
    if (r_.painted_by_[i] == id_) return;
    r_.painted_by_[i] = id_;
    Color& p = r_.pixels_[i];
    // On a white channel, 255, a pen channel of 0 gives ~(0 ^ 255) = 0, the pen's own value;
    // painting again gives ~(0 ^ 0) = 255, the value before.
    if (mode_ == DrawMode::xor_mode)
      p = Color{static_cast<std::uint8_t>(~(color_.r ^ p.r)),
                static_cast<std::uint8_t>(~(color_.g ^ p.g)),
                static_cast<std::uint8_t>(~(color_.b ^ p.b))};
    else
      p = color_;
  }
  // Width 2 at (10, 5) covers x 9 to 10 and y 4 to 5; an odd width is centred.
  void square(int x, int y, int w) {
    const int x0 = x - w / 2, y0 = y - w / 2;
    for (int dy = 0; dy < w; ++dy)
      for (int dx = 0; dx < w; ++dx) set(x0 + dx, y0 + dy);
  }

 private:
  Raster& r_;
  Color color_;
  DrawMode mode_;
  unsigned id_;
};

Raster::Raster(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, kWhite),
      painted_by_(pixels_.size(), 0) {}

Color Raster::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

int Raster::count(Color c) const {
  return static_cast<int>(std::count(pixels_.begin(), pixels_.end(), c));
}

int Raster::count_different(const Raster& other) const {
  int n = 0;
  for (std::size_t i = 0; i < pixels_.size() && i < other.pixels_.size(); ++i)
    n += pixels_[i] != other.pixels_[i];
  return n;
}

void Raster::line(Point a, Point b, const Pen& pen, DrawMode mode) {
  if (pen.pattern == Pattern::hollow) return;
  Figure figure(*this, pen.color, mode);
  const int w = std::max(1, pen.width);
  int x = a.h, y = a.v;
  const int dx = std::abs(b.h - a.h), sx = a.h < b.h ? 1 : -1;
  const int dy = -std::abs(b.v - a.v), sy = a.v < b.v ? 1 : -1;
  // err decides which axis moves: from (0, 0) to (3, 1) it starts at 3 - 1 = 2 and the points are
  // (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (int step = 0;; ++step) {
    // Painting before the end test includes the last point and makes a line with a == b paint one
    // square.
    if (pen.style == LineStyle::solid || step % 2 == 0) figure.square(x, y, w);
    if (x == b.h && y == b.v) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// Swapped corners are sorted first. The fill stops w pixels inside the edge; once 2 * w reaches a
// side's length, nothing is left to fill and the pen covers it all.
void Raster::rect(const Rect& r, const Pen& pen, const Brush& brush, DrawMode mode) {
  const int l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
  const int t = std::min(r.top, r.bottom), b = std::max(r.top, r.bottom);
  const int w = pen.pattern == Pattern::hollow ? 0 : std::max(1, pen.width);
  if (brush.pattern == Pattern::solid) {
    Figure fill(*this, brush.color, mode);
    for (int y = t + w; y < b - w; ++y)
      for (int x = l + w; x < rt - w; ++x) fill.set(x, y);
  }
  if (w == 0) return;
  Figure edge(*this, pen.color, mode);
  for (int y = t; y < b; ++y)
    for (int x = l; x < rt; ++x)
      if (x < l + w || x >= rt - w || y < t + w || y >= b - w) edge.set(x, y);
}

void Raster::oval(const Rect& r, const Pen& pen, const Brush& brush, DrawMode mode) {
  // For left 30 and right 40, cx is 34.5 and rx 5, so columns 30 and 39 lie equally far out.
  const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
  const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const int w = pen.pattern == Pattern::hollow ? 0 : std::max(1, pen.width);
  auto inside = [&](int x, int y, double shrink) {
    const double ax = rx - shrink, ay = ry - shrink;
    // A pen as thick as the radius leaves no interior, so the whole oval counts as edge.
    if (ax <= 0 || ay <= 0) return false;
    const double nx = (x - cx) / ax, ny = (y - cy) / ay;
    return nx * nx + ny * ny <= 1.0;
  };
  auto paint = [&](Color c, bool on_edge) {
    Figure figure(*this, c, mode);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (inside(x, y, 0) && (w > 0 && !inside(x, y, w)) == on_edge) figure.set(x, y);
  };
  if (brush.pattern == Pattern::solid) paint(brush.color, false);
  if (w > 0) paint(pen.color, true);
}

void Raster::image(Point at, int width, int height, std::span<const Color> pixels) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = at.h + x, py = at.v + y;
      if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
      pixels_[static_cast<std::size_t>(py) * width_ + px] =
          pixels[static_cast<std::size_t>(y) * width + x];
    }
  }
}

bool Raster::write_ppm(std::FILE* out) const {
  std::fprintf(out, "P6\n%d %d\n255\n", width_, height_);
  for (const Color& c : pixels_) {
    const unsigned char rgb[3] = {c.r, c.g, c.b};
    std::fwrite(rgb, 1, 3, out);
  }
  return !std::ferror(out);
}

bool Raster::write_ppm(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = write_ppm(f);
  // fclose comes first so that the file is closed even after a failed write, and its own flush can
  // still fail.
  return std::fclose(f) == 0 && written;
}

std::optional<Raster> Raster::read_ppm(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  int width = 0, height = 0, depth = 0;
  std::optional<Raster> raster;
  // Exactly one newline is taken before the pixels, whose first bytes could themselves look like
  // white space.
  if (std::fscanf(f, "P6 %d %d %d", &width, &height, &depth) == 3 && depth == 255 &&
      std::fgetc(f) == '\n' && width > 0 && height > 0) {
    raster = Raster(width, height);
    for (Color& c : raster->pixels_) {
      unsigned char rgb[3];
      if (std::fread(rgb, 1, 3, f) != 3) {
        raster.reset();
        break;
      }
      c = {rgb[0], rgb[1], rgb[2]};
    }
  }
  std::fclose(f);
  return raster;
}

}  // namespace nevra
