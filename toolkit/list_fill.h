// Filling a list box in one go: clear it, suspend its redrawing, add every
// line, resume, and select a line when asked.
#pragma once

#include <optional>

#include "toolkit/toolkit.h"

namespace nevra {

// Replaces the lines of `list` with text_of(0) .. text_of(count - 1), then
// selects line `selected` when one is given.
template <typename TextOf>
void fill_list(Toolkit& tk, Window list, int count, TextOf text_of,
               std::optional<int> selected = std::nullopt) {
  tk.list_clear(list);
  tk.list_suspend(list);
  for (int i = 0; i < count; ++i) tk.list_add(list, -1, text_of(i));
  tk.list_resume(list);
  if (selected) tk.list_set_sel(list, *selected, true);
}

}  // namespace nevra
