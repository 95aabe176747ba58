// The program's knowledge base from the task window's creation to its
// destruction: allocation, release, and clearing with the save question.
#pragma once

#include "toolkit/app.h"

namespace nevra {

// Obtains the knowledge base block from the toolkit's allocator and sets
// app.kb to a cleared knowledge base. When no block can be had, shows the
// error boxes for the missing input and output records, leaves app.kb
// nullptr and returns false.
bool allocate_knowledge_base(App& app);

// Releases the knowledge base; app.kb becomes nullptr. Does nothing when
// there is none.
void free_knowledge_base(App& app);

// When the knowledge base holds unsaved edits, asks whether to save them
// and, on "Save", saves it as the Save command does (to its file, or
// through the save chooser for the fuzzy system file when it has none). A save
// that does not happen (cancelled, failed) asks again: only a save that
// succeeded or "Discard" ends the question, and afterwards the modified
// flag is 0. "Cancel" (also Escape and the box's close box) abandons the
// command that asked: returns false with the knowledge base and its flag
// as they were. Returns true otherwise.
bool offer_to_save(App& app);

// offer_to_save, then resets the knowledge base to its empty state, with
// no file and no undo history. Returns false, clearing nothing, when the
// question was cancelled.
bool clear_knowledge_base(App& app);

}  // namespace nevra
