// What differs between the Edit Input Membership Functions window (WIN_501)
// and the Edit Output Membership Functions window (WIN_502). One
// implementation serves both; these two rows are its parameters.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/app.h"

namespace nevra {

// A band of the plot in which a press looks for points: above < v < below.
struct MfHitBand {
  int above, below;
  int points[2];  // the candidate points, in scan order
  int count;
};

struct MfWindowKind {
  int resource_id;          // WIN_501, WIN_502
  const char* change_name;  // the undo step its Store commits
  int max_variables;        // slots of the working copy: 8 inputs or 4 outputs
  int points;               // per membership function: P1..P4, or the one position
  // Which points carry their marker at the top of the plot (P2 and P3 of a
  // trapezoid, the singleton); the others carry it at the bottom.
  bool marker_on_top[4];
  MfHitBand bands[2];
  int band_count;
  // A typed value outside its bounds is refused with the note (inputs) or
  // silently (outputs).
  bool note_refused_value;

  // Controls other than the grid.
  int value_id, units_id, selector_id, scroll_id, store_id, close_id;
  Window App::*open_window;  // App's handle of the open window

  // The variables in the knowledge base and in the shared plot tables.
  int (*num_variables)(const KnowledgeBase&);
  int (*num_mfs)(const KnowledgeBase&, int v);
  const char* (*name)(const KnowledgeBase&, int v);
  const char* (*units)(const KnowledgeBase&, int v);
  std::int16_t (*min)(const KnowledgeBase&, int v);
  std::int16_t (*max)(const KnowledgeBase&, int v);
  const char* (*mf_name)(const KnowledgeBase&, int v, int m);
  void (*set_mf_name)(KnowledgeBase&, int v, int m, std::string_view text);
  std::int16_t (*mf_point)(const KnowledgeBase&, int v, int m, int k);
  void (*set_mf_point)(KnowledgeBase&, int v, int m, int k, std::int16_t value);
  std::int16_t& (*plot_point)(PlotTables&, int v, int m, int k);
  std::int16_t& (*plot_scaled)(PlotTables&, int v, int m, int k);
};

extern const MfWindowKind kInputMfWindow;
extern const MfWindowKind kOutputMfWindow;

}  // namespace nevra
