// The plot of the membership function windows: the current variable's
// trapezoids (or singleton lines) in red, the selected one highlighted in
// black with its marker, both in exclusive-or mode, and the oval that marks
// the selected point's edit field.
#pragma once

#include "editors/membership_function_state.h"
#include "toolkit/plot_frame.h"

namespace nevra {

// Scaled s at x = 20 + 2s; grade 1 at y 10, grade 0 at y 138.
extern const PlotFrame kMfPlot;

// x of a scaled position.
int mf_plot_x(int scaled);

// Recomputes the scaled table of every variable in use from the working
// ranges, then erases and draws the plot with every membership function
// but the selected one, and the axis values.
void draw_mf_plot(MfWindowState& s);

// Draws the selected membership function highlighted and its marker, in
// exclusive-or mode, and remembers them; hide_selected_figure draws the
// remembered ones again, which erases them.
void show_selected_figure(MfWindowState& s);
void hide_selected_figure(MfWindowState& s);

// The oval beside the selected point's edit field: black when on, white
// (erasing it) when off.
void draw_selection_mark(MfWindowState& s, bool on);

// Draw the plot, then the selected figure on it.
void refresh_mf_plot(MfWindowState& s);

}  // namespace nevra
