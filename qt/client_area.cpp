#include "qt/client_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "qt/qt_text.h"

namespace nevra {
namespace {

QColor to_qcolor(Color c) { return QColor(c.r, c.g, c.b); }

// Lines end with a flat cap: a width-1 line leaves out its last point, so
// the joints of a polyline drawn in exclusive-or mode are not inverted twice.
QPen to_qpen(const Pen& pen) {
  if (pen.pattern == Pattern::hollow) return QPen(Qt::NoPen);
  return QPen(to_qcolor(pen.color), std::max(1, pen.width),
              pen.style == LineStyle::dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap,
              Qt::MiterJoin);
}

QBrush to_qbrush(const Brush& brush) {
  if (brush.pattern == Pattern::hollow) return QBrush(Qt::NoBrush);
  return QBrush(to_qcolor(brush.color));
}

// The pixels left..right-1, top..bottom-1 of a rectangle given by its edges.
QRect to_qrect(const Rect& r) {
  return QRect(QPoint(std::min(r.left, r.right), std::min(r.top, r.bottom)),
               QPoint(std::max(r.left, r.right) - 1, std::max(r.top, r.bottom) - 1));
}

int button_number(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return 1;
    case Qt::MiddleButton:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

ClientArea::ClientArea(QSize size, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32) {
  image_.fill(Qt::white);
  setFixedSize(size);
  setMouseTracking(true);  // moves are reported without a pressed button too
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paint(const std::function<void(QPainter&)>& figure) {
  {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // "Not xor" rather than plain xor: a black pen xor-ed onto anything
    // changes nothing, while not-xor shows a pen in its own colour on white
    // and is still its own inverse, so a figure drawn twice is erased.
    painter.setCompositionMode(tools_.mode == DrawMode::xor_mode
                                   ? QPainter::RasterOp_NotSourceXorDestination
                                   : QPainter::CompositionMode_SourceOver);
    figure(painter);
  }
  update();
}

void ClientArea::line_to(Point p) {
  const Point from = position_;
  position_ = p;
  if (tools_.pen.pattern == Pattern::hollow) return;
  paint([&](QPainter& painter) {
    painter.setPen(to_qpen(tools_.pen));
    painter.drawLine(from.h, from.v, p.h, p.v);
  });
}

// The outline lies inside the rectangle's edge and the fill inside the
// outline, so every pixel is painted once: in exclusive-or mode the outline
// and the fill do not cancel each other.
void ClientArea::rect(const Rect& r) {
  const QRect area = to_qrect(r);
  if (area.isEmpty()) return;
  const Pen& pen = tools_.pen;
  const bool outlined = pen.pattern == Pattern::solid;
  const int w = outlined ? std::max(1, pen.width) : 0;
  paint([&](QPainter& painter) {
    const QRect inner = area.adjusted(w, w, -w, -w);
    if (tools_.brush.pattern == Pattern::solid && !inner.isEmpty())
      painter.fillRect(inner, to_qbrush(tools_.brush));
    if (!outlined) return;
    if (pen.style == LineStyle::dotted) {
      painter.setPen(to_qpen(pen));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(area.adjusted(0, 0, -1, -1));
      return;
    }
    // Four bands of the pen's width, top, bottom, left and right, that
    // never overlap (x0..x1, y0..y1 exclusive of the far ends).
    const QColor color = to_qcolor(pen.color);
    const auto band = [&](int x0, int y0, int x1, int y1) {
      if (x1 > x0 && y1 > y0) painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), color);
    };
    const int x0 = area.left(), y0 = area.top();
    const int x1 = area.right() + 1, y1 = area.bottom() + 1;
    const int top_end = std::min(y0 + w, y1);
    const int bottom_start = std::max(top_end, y1 - w);
    const int left_end = std::min(x0 + w, x1);
    const int right_start = std::max(left_end, x1 - w);
    band(x0, y0, x1, top_end);
    band(x0, bottom_start, x1, y1);
    band(x0, top_end, left_end, bottom_start);
    band(right_start, top_end, x1, bottom_start);
  });
}

void ClientArea::oval(const Rect& r) {
  const QRect area = to_qrect(r);
  if (area.isEmpty()) return;
  paint([&](QPainter& painter) {
    painter.setPen(to_qpen(tools_.pen));
    painter.setBrush(to_qbrush(tools_.brush));
    // Keep the stroke inside the rectangle, as a rectangle's outline is.
    const qreal half =
        tools_.pen.pattern == Pattern::solid ? std::max(1, tools_.pen.width) / 2.0 : 0.0;
    painter.drawEllipse(QRectF(area).adjusted(half, half, -half, -half));
  });
}

void ClientArea::text(int x, int y, std::string_view text) {
  paint([&](QPainter& painter) {
    painter.setFont(font2());
    painter.setPen(to_qcolor(tools_.fore_color));
    painter.drawText(x, y, to_qstring(text));
  });
}

void ClientArea::pixels(Point at, int width, int height, std::span<const Color> colours) {
  if (width <= 0 || height <= 0 || colours.size() != static_cast<std::size_t>(width) * height)
    return;
  QImage block(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(block.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const Color c = colours[static_cast<std::size_t>(y) * width + x];
      line[x] = qRgb(c.r, c.g, c.b);
    }
  }
  {
    QPainter painter(&image_);
    painter.drawImage(at.h, at.v, block);
  }
  update();
}

void ClientArea::resize_image(QSize size) {
  if (size == image_.size()) return;
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(Qt::white);
  setFixedSize(size);
  update();
}

void ClientArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

void ClientArea::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (first_show_) first_show_();
}

void ClientArea::report(EventKind kind, QMouseEvent* event) {
  if (!mouse_sink_) return;
  const QPoint where = event->position().toPoint();
  Event e = Event::mouse_at(kind, where.x(), where.y());
  e.mouse.shift = event->modifiers().testFlag(Qt::ShiftModifier);
  e.mouse.control = event->modifiers().testFlag(Qt::ControlModifier);
  e.mouse.button = button_number(event->button());
  mouse_sink_(e);
}

void ClientArea::mousePressEvent(QMouseEvent* event) { report(EventKind::mouse_down, event); }
void ClientArea::mouseReleaseEvent(QMouseEvent* event) { report(EventKind::mouse_up, event); }
void ClientArea::mouseMoveEvent(QMouseEvent* event) { report(EventKind::mouse_move, event); }
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
  report(EventKind::mouse_double, event);
}

}  // namespace nevra
