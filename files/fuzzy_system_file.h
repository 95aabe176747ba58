// The fuzzy system file (.nvb), the program's own knowledge base format.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "files/read_result.h"
#include "kb/knowledge_base.h"

namespace nevra {

// Writes kb to `out` and closes it. Returns the close status (0 on
// success, EOF when a write or the close failed). Changes nothing in kb:
// the caller clears the modified flag once the file is in place.
int write_fuzzy_system_file(std::FILE* out, const KnowledgeBase& kb);

// The text write_fuzzy_system_file writes.
std::string fuzzy_system_file_text(const KnowledgeBase& kb);

// Reads a knowledge base from `in` and closes it. A file that does not
// begin with the product word is read as a KNB file. The file is parsed
// into a scratch knowledge base: kb is replaced (and rescaled) only when
// the read succeeds, and is untouched otherwise. Progress and error
// messages of the format go to standard output.
ReadResult read_fuzzy_system_file(std::FILE* in, KnowledgeBase& kb);

// As above, with the format's messages going to `messages` (nullptr:
// nowhere), so that a caller can keep standard output for its own use.
ReadResult read_fuzzy_system_file(std::FILE* in, KnowledgeBase& kb, std::FILE* messages);

// The same reading from text already in memory. On success kb holds
// exactly what the file describes (every other slot cleared), rescaled;
// kb.modified keeps its value (a KNB file read through here sets it to 0,
// as reading a KNB file does).
ReadResult read_fuzzy_system_text(std::string_view text, KnowledgeBase& kb, std::FILE* messages);

}  // namespace nevra
