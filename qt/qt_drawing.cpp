// Drawing on a window's client image, and mouse capture.
#include <QBuffer>
#include <QWidget>

#include "qt/client_area.h"
#include "qt/frames.h"
#include "qt/qt_toolkit.h"

namespace nevra {
namespace {

Pen std_pen(StdPen pen) {
  Pen p;  // black, solid, width 1
  if (pen == StdPen::white) p.color = kWhite;
  if (pen == StdPen::hollow) p.pattern = Pattern::hollow;
  return p;
}

Brush std_brush(StdBrush brush) {
  Brush b;  // white, solid
  if (brush == StdBrush::black) b.color = kBlack;
  if (brush == StdBrush::hollow) b.pattern = Pattern::hollow;
  return b;
}

}  // namespace

// Drawing windows answer from their client area. The task window has none, so it gives its whole
// widget size from (0, 0); a handle that is not open gives a default Rect.
Rect QtToolkit::get_client_rect(Window win) {
  if (ClientArea* area = client(win)) return area->client_rect();
  if (const QWidget* w = widget(win)) return {0, 0, w->width(), w->height()};
  return {};
}

// Like the drawing calls below, this does nothing when the handle is closed or has no client area,
// so callers need not check first.
void QtToolkit::set_draw_ctools(Window win, const DrawTools& tools) {
  if (ClientArea* area = client(win)) area->set_tools(tools);
}

void QtToolkit::set_cpen(Window win, const Pen& pen) {
  if (ClientArea* area = client(win)) area->set_pen(pen);
}

void QtToolkit::set_std_cpen(Window win, StdPen pen) {
  if (ClientArea* area = client(win)) area->set_pen(std_pen(pen));
}

void QtToolkit::set_std_cbrush(Window win, StdBrush brush) {
  if (ClientArea* area = client(win)) area->set_brush(std_brush(brush));
}

void QtToolkit::set_draw_mode(Window win, DrawMode mode) {
  if (ClientArea* area = client(win)) area->set_mode(mode);
}

void QtToolkit::move_to(Window win, Point p) {
  if (ClientArea* area = client(win)) area->move_to(p);
}

void QtToolkit::draw_line(Window win, Point p) {
  if (ClientArea* area = client(win)) area->line_to(p);
}

void QtToolkit::draw_rect(Window win, const Rect& r) {
  if (ClientArea* area = client(win)) area->rect(r);
}

void QtToolkit::draw_oval(Window win, const Rect& r) {
  if (ClientArea* area = client(win)) area->oval(r);
}

void QtToolkit::draw_text(Window win, int x, int y, std::string_view text) {
  if (ClientArea* area = client(win)) area->text(x, y, text);
}

void QtToolkit::draw_image(Window win, Point at, int width, int height,
                           std::span<const Color> pixels) {
  if (ClientArea* area = client(win)) area->pixels(at, width, height, pixels);
}

// The minimum is in pixels, not layout units. Dialogs are ignored, since only a ResWindow passes
// the cast.
void QtToolkit::set_resizable(Window win, int min_width, int min_height) {
  auto* frame = dynamic_cast<ResWindow*>(widget(win));
  if (!frame || !client(win)) return;
  frame->setMinimumSize(min_width, min_height);
  // build_frame() fixed the size by setting both limits, so the maximum must be lifted too or the
  // window could not grow.
  frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Captures the handle and looks it up on each resize, because a closed window leaves the table
  // before its widget is deleted. post_update() merges a burst of resizes into one update event.
  frame->on_resize = [this, win] {
    ClientArea* area = client(win);
    QWidget* w = widget(win);
    if (!area || !w) return;
    area->resize_image(w->size());
    post_update(win);
  };
}

bool QtToolkit::write_client_png(Window win, std::FILE* out) {
  ClientArea* area = client(win);
  if (!area) return false;
  // The PNG is encoded in memory first, so a failed encoding writes nothing to `out`. The stream
  // stays open and unflushed for the caller.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !area->image().save(&buffer, "PNG")) return false;
  const auto size = static_cast<std::size_t>(bytes.size());
  return std::fwrite(bytes.constData(), 1, size, out) == size && !std::ferror(out);
}

void QtToolkit::trap_mouse(Window win) {
  if (ClientArea* area = client(win)) area->grabMouse();
}

// Takes no window: whichever widget of this application holds the grab loses it. close_window()
// also ends a grab held inside the frame it closes.
void QtToolkit::release_mouse() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

}  // namespace nevra
