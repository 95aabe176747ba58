// The KNB knowledge base file.
#pragma once

#include <cstdio>

#include "files/read_result.h"
#include "kb/knowledge_base.h"

namespace nevra {

// Writes kb to `out` and closes it; returns the close status. On success
// clears kb.modified.
int write_knb_file(std::FILE* out, KnowledgeBase& kb);

// Reads a KNB file from `in` and closes it; kb is replaced only on success.
ReadResult read_knb_file(std::FILE* in, KnowledgeBase& kb);

}  // namespace nevra
