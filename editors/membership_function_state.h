// The state of one open membership function window: its working copy of
// the names and points of every variable, and the selected point.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "editors/membership_function_kind.h"
#include "toolkit/app.h"

namespace nevra {

struct WorkingMf {
  char name[kTextSize];
  std::int16_t points[kInputMfPoints];  // an output uses points[0] only
};

// One variable of the working copy. Its own name and units stay "~"; min
// and max are read-only copies of its range.
struct WorkingSlot {
  char name[kTextSize];
  char units[kTextSize];
  std::int16_t min, max;
  WorkingMf mfs[kMaxInputMfs];
};

// The highlighted figure and its marker as drawn, so that exactly these are
// drawn again to erase them.
struct SelectedFigure {
  std::int16_t scaled[kInputMfPoints] = {};
  int point = 0;
  friend bool operator==(const SelectedFigure&, const SelectedFigure&) = default;
};

struct MfWindowState {
  MfWindowState(App& a, const MfWindowKind& k) : app(a), tk(a.tk), kb(*a.kb), kind(k) {}

  App& app;
  Toolkit& tk;
  KnowledgeBase& kb;
  const MfWindowKind& kind;
  Window win = Window::none;
  // One toolkit memory block of kind.max_variables slots, create to destroy.
  std::span<WorkingSlot> copy;

  int current = 0;  // variable shown
  int mf = 0;       // selected membership function
  int point = 0;    // selected point
  int value = 0;    // shown in VALUE and by the scroll bar
  int lower = 0, upper = 0;
  int field = 0;  // edit field of the selected point
  int page_step = 1;
  bool dragging = false;
  std::optional<SelectedFigure> figure_shown;

  Window ctl(int id) { return tk.get_ctl_window(win, id); }
  WorkingSlot& slot() { return copy[current]; }
  std::int16_t& working_point(int m, int k) { return copy[current].mfs[m].points[k]; }
};

}  // namespace nevra
