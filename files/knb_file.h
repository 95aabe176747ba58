// The KNB knowledge base file: every slot of the knowledge base, one value
// per line, then the rules as a stream of TermCodes ended by "ff".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "files/read_result.h"
#include "kb/knowledge_base.h"

namespace nevra {

// Writes kb to `out` and closes it; returns the close status. Changes
// nothing in kb: the caller clears the modified flag once the file is in
// place.
int write_knb_file(std::FILE* out, const KnowledgeBase& kb);

// The text write_knb_file writes.
std::string knb_file_text(const KnowledgeBase& kb);

// Reads a KNB file from `in` and closes it; kb is replaced only on success.
// Asks nothing: a caller that must not lose unsaved edits asks before it
// hands its knowledge base over (or reads into a scratch one).
ReadResult read_knb_file(std::FILE* in, KnowledgeBase& kb);

// The same reading from text already in memory. On success kb holds what
// the file describes, with counts taken from the names that are not "~",
// SCALE 1, rescaled, and kb.modified 0.
ReadResult read_knb_text(std::string_view text, KnowledgeBase& kb);

}  // namespace nevra
