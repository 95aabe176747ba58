/*
 * Carries variables between the knowledge base and an editable set of slots, using the accessors
 * in copy.kind. kind and slots have to be set before copy_in, which loads the slots for
 * append_variable and delete_current_variable to change. commit then repairs ranges and points
 * while writing everything back.
 */
#include "editors/variable_working_copy.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace nevra {
namespace {

std::string min_max_note(int min, int max) {
  char text[96];
  std::snprintf(text, sizeof text, "NEVRA requires that Min %d <= Max %d: Max forced to %d", min,
                max, min);
  return text;
}

// Needs min <= max; commit settles the range before calling this.
std::int16_t clamp_to_range(std::int16_t point, std::int16_t min, std::int16_t max) {
  if (point < min) point = min;
  if (point > max) point = max;
  return point;
}

}  // namespace

void clear_slot(VariableSlot& slot) {
  copy_text(slot.name, kPlaceholderName);
  copy_text(slot.units, kPlaceholderName);
  slot.min = 0;
  slot.max = 0;
  for (VariableMfSlot& mf : slot.mfs) {
    copy_text(mf.name, kPlaceholderName);
    std::fill(std::begin(mf.points), std::end(mf.points), std::int16_t{0});
  }
}

void copy_in(VariableWorkingCopy& copy, const KnowledgeBase& kb) {
  const VariableKind& k = *copy.kind;
  copy.count = kb.*k.count;
  for (int i = 0; i < k.max_variables; ++i) {
    VariableSlot& slot = copy.slots[i];
    // Clearing first zeroes the points that the kind doesn't read, such as points 1 and up of an
    // output.
    clear_slot(slot);
    copy_text(slot.name, (kb.*k.name)(i));
    copy_text(slot.units, (kb.*k.units)(i));
    slot.min = (kb.*k.min)(i);
    slot.max = (kb.*k.max)(i);
    for (int m = 0; m < kMaxInputMfs; ++m) {
      copy_text(slot.mfs[m].name, (kb.*k.mf_name)(i, m));
      for (int p = 0; p < k.points_per_mf; ++p) slot.mfs[m].points[p] = (kb.*k.mf_point)(i, m, p);
    }
    copy.mf_counts[i] = k.mf_count(kb, i);
  }
}

void append_variable(VariableWorkingCopy& copy) {
  // The slot keeps the text, range and points it already holds; only its count is set.
  const int n = copy.count++;
  copy.current = n;
  copy.mf_counts[n] = 1;
}

void delete_current_variable(VariableWorkingCopy& copy) {
  const int n = --copy.count;
  for (int i = copy.current; i < n; ++i) {
    copy.slots[i] = copy.slots[i + 1];
    copy.mf_counts[i] = copy.mf_counts[i + 1];
  }
  clear_slot(copy.slots[n]);
  copy.mf_counts[n] = 0;
  // With 4 variables, deleting slot 3 makes 2 current, while deleting slot 1 leaves 1 current.
  // After the last variable goes, current stays 0 and refers to a cleared slot.
  if (copy.current >= n && n > 0) copy.current = n - 1;
}

void commit(VariableWorkingCopy& copy, KnowledgeBase& kb,
            const std::function<void(std::string_view)>& note) {
  const VariableKind& k = *copy.kind;
  kb.*k.count = static_cast<std::int16_t>(copy.count);
  // Rebuilt below as the largest count over all slots, so it can also shrink.
  kb.*k.max_mfs = 0;
  for (int i = 0; i < k.max_variables; ++i) {
    VariableSlot& slot = copy.slots[i];
    (kb.*k.set_name)(i, slot.name);
    // The note is made before max changes so that it quotes the old value: Min 10 and Max 5 are
    // reported as such, then max becomes 10 and every point of that variable is moved to 10.
    if (slot.max < slot.min) {
      note(min_max_note(slot.min, slot.max));
      slot.max = slot.min;
    }
    (kb.*k.set_min)(i, slot.min);
    (kb.*k.set_max)(i, slot.max);
    (kb.*k.set_units)(i, slot.units);
    for (int m = 0; m < kMaxInputMfs; ++m) {
      VariableMfSlot& mf = slot.mfs[m];
      (kb.*k.set_mf_name)(i, m, mf.name);
      for (int p = 0; p < k.points_per_mf; ++p) {
        mf.points[p] = clamp_to_range(mf.points[p], slot.min, slot.max);
        (kb.*k.set_mf_point)(i, m, p, mf.points[p]);
      }
    }
    k.set_mf_count(kb, i, copy.mf_counts[i]);
    kb.*k.max_mfs = std::max(kb.*k.max_mfs, copy.mf_counts[i]);
  }
}

}  // namespace nevra
