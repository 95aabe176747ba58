// The frame that the evaluator and the membership function windows draw
// their plots in: erase, axes, dotted grid and the grade texts "1" and "0".
// Only the geometry differs between the plots.
#pragma once

#include "toolkit/toolkit.h"

namespace nevra {

// The pens of every plot's axes and dotted grid.
inline constexpr Pen kAxisPen{2, Pattern::solid, LineStyle::solid, kBlue};
inline constexpr Pen kGridPen{1, Pattern::solid, LineStyle::dotted, kBlue};

struct PlotFrame {
  int left, top, right, bottom;  // pixels of scaled 0, grade 1, the right end, grade 0
  int grid_step_x;               // pixels between the dotted vertical lines
  Rect erase;                    // the area cleared before the plot is drawn
  int grade_text_x;              // x of the texts "1" and "0"
};

// Clears frame.erase with the normal drawing tools and a hollow pen, then
// draws the blue axes and the blue dotted grid. Leaves copy mode set.
void draw_plot_frame(Toolkit& tk, Window win, const PlotFrame& frame);

// "1" at the grade-1 line and "0" at the grade-0 line.
void draw_grade_texts(Toolkit& tk, Window win, const PlotFrame& frame);

// Fills the whole client area with the normal brush, as every update does first.
void clear_client_area(Toolkit& tk, Window win);

// A line from `from` to `to` with the current pen.
void draw_segment(Toolkit& tk, Window win, Point from, Point to);

// A polyline through `points` with the current pen.
void draw_polyline(Toolkit& tk, Window win, const Point* points, int count);

}  // namespace nevra
