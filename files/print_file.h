// The human-readable print file.
#pragma once

#include <cstdio>

#include "kb/knowledge_base.h"

namespace nevra {

// Writes the print file of kb to `out` and closes it; returns the close
// status. Does not touch kb.modified.
int write_print_file(std::FILE* out, const KnowledgeBase& kb);

}  // namespace nevra
