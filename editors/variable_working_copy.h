// The working copy of the input fields and output fields dialogs: every
// variable slot of one kind with its name, units, range and membership
// function names and points, plus the counts. The dialogs edit only this
// copy; commit() writes all of it back into the knowledge base.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "editors/variable_kind.h"
#include "kb/knowledge_base.h"

namespace nevra {

struct VariableMfSlot {
  char name[kTextSize];
  std::int16_t points[kInputMfPoints];  // outputs use points[0], the singleton position
};

struct VariableSlot {
  char name[kTextSize];
  char units[kTextSize];
  std::int16_t min;
  std::int16_t max;
  VariableMfSlot mfs[kMaxInputMfs];
};
static_assert(kMaxInputMfs == kMaxOutputMfs);

struct VariableWorkingCopy {
  const VariableKind* kind = nullptr;
  std::span<VariableSlot> slots;  // kind->max_variables slots, held by the dialog
  int count = 0;                  // variables in use: slots 0 .. count-1
  int current = 0;                // the slot the fields show
  std::int16_t mf_counts[kMaxInputs] = {};
};

// Name "~", units "~", range 0..0, eight membership functions "~" at 0.
void clear_slot(VariableSlot& slot);

// Copies every slot of the kind, whatever the count, and the counts.
void copy_in(VariableWorkingCopy& copy, const KnowledgeBase& kb);

// Appends a variable in slot `count` with one membership function and makes
// it current. REQUIRES: count < kind->max_variables.
void append_variable(VariableWorkingCopy& copy);

// Deletes the current variable: later slots move down by one and the freed
// last slot is cleared. The current slot stays where it was, or becomes the
// new last variable when the deleted one was last, so it never lies beyond
// the count while there are variables. REQUIRES: count > 0.
void delete_current_variable(VariableWorkingCopy& copy);

// Writes every slot back: counts, names, units, ranges (a max below its min
// is forced to the min, with `note` told why) and points moved into the
// range, in the copy too. Does not touch the scaled encoding.
void commit(VariableWorkingCopy& copy, KnowledgeBase& kb,
            const std::function<void(std::string_view)>& note);

}  // namespace nevra
