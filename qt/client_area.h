// The client area of a dialog or window: a white image the size of the
// resource that the drawing operations paint into, shown under the
// controls. It keeps the window's drawing tools and current position, and
// reports mouse actions as toolkit events.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <span>
#include <string_view>

#include "toolkit/toolkit.h"

class QPainter;

namespace nevra {

class ClientArea : public QWidget {
 public:
  using MouseSink = std::function<void(const Event&)>;

  ClientArea(QSize size, QWidget* parent);

  // Mouse events (mouse_down/up/move/double, client pixels) go to `sink`.
  void set_mouse_sink(MouseSink sink) { mouse_sink_ = std::move(sink); }
  // Called once, when the area is first shown.
  void set_first_show(std::function<void()> callback) { first_show_ = std::move(callback); }

  const QImage& image() const { return image_; }
  Rect client_rect() const { return {0, 0, image_.width(), image_.height()}; }

  void set_tools(const DrawTools& tools) { tools_ = tools; }
  void set_pen(const Pen& pen) { tools_.pen = pen; }
  void set_brush(const Brush& brush) { tools_.brush = brush; }
  void set_mode(DrawMode mode) { tools_.mode = mode; }
  void move_to(Point p) { position_ = p; }
  void line_to(Point p);
  void rect(const Rect& r);
  void oval(const Rect& r);
  void text(int x, int y, std::string_view text);
  // Copies a block of pixels (row by row) into the image, whatever the mode.
  void pixels(Point at, int width, int height, std::span<const Color> colours);
  // A white image of the new size; the widget takes that size.
  void resize_image(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Paints one figure into the image with the current mode and schedules
  // a repaint of the widget.
  void paint(const std::function<void(QPainter&)>& figure);
  void report(EventKind kind, QMouseEvent* event);

  QImage image_;
  DrawTools tools_;
  Point position_;
  MouseSink mouse_sink_;
  std::function<void()> first_show_;
  bool shown_ = false;
};

}  // namespace nevra
