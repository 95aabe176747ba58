// The human-readable print file.
#pragma once

#include <cstdio>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

// Writes the print file of kb to `out` and closes it; returns the close
// status. Does not touch kb.modified.
int write_print_file(std::FILE* out, const KnowledgeBase& kb);

// The text write_print_file writes.
std::string print_file_text(const KnowledgeBase& kb);

}  // namespace nevra
