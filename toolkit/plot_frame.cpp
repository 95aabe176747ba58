/*
 * Draws the parts the plots share, using the pen and position the toolkit keeps for each window.
 * Erasing replaces all drawing tools, so it has to come before the axis and grid pens are set. The
 * grid pen is still selected when draw_plot_frame returns.
 */
#include "toolkit/plot_frame.h"

namespace nevra {
namespace {

void erase_rect(Toolkit& tk, Window win, const Rect& r) {
  DrawTools tools = tk.get_normal_ctools();
  // A hollow pen leaves no outline around the area the brush fills.
  tools.pen.pattern = Pattern::hollow;
  tk.set_draw_ctools(win, tools);
  tk.draw_rect(win, r);
}

}  // namespace

void draw_segment(Toolkit& tk, Window win, Point from, Point to) {
  tk.move_to(win, from);
  tk.draw_line(win, to);
}

void draw_plot_frame(Toolkit& tk, Window win, const PlotFrame& f) {
  erase_rect(tk, win, f.erase);
  tk.set_cpen(win, kAxisPen);
  tk.move_to(win, {f.left - 1, f.top});
  tk.draw_line(win, {f.left - 1, f.bottom + 1});
  tk.draw_line(win, {f.right, f.bottom + 1});
  tk.set_cpen(win, kGridPen);
  // grid_step_x must be positive, or x would never reach the right end.
  for (int x = f.left; x < f.right; x += f.grid_step_x)
    draw_segment(tk, win, {x, f.top}, {x, f.bottom});
  // With top 10 and bottom 80 the rows fall at 9, 41 and 73.
  for (int y = f.top - 1; y < f.bottom; y += 32) draw_segment(tk, win, {f.left, y}, {f.right, y});
}

void draw_grade_texts(Toolkit& tk, Window win, const PlotFrame& f) {
  tk.draw_text(win, f.grade_text_x, f.top + 8, "1");
  tk.draw_text(win, f.grade_text_x, f.bottom, "0");
}

void clear_client_area(Toolkit& tk, Window win) { erase_rect(tk, win, tk.get_client_rect(win)); }

void draw_polyline(Toolkit& tk, Window win, const Point* points, int count) {
  if (count <= 0) return;
  tk.move_to(win, points[0]);
  for (int n = 1; n < count; ++n) tk.draw_line(win, points[n]);
}

}  // namespace nevra
