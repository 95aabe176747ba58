// Writing a knowledge base as a FIS, FCL or FLL design with the semantics
// of its float model: zero-order Sugeno with constant outputs, minimum for
// and, maximum for or, the largest strength per singleton, weighted
// average. Units, SCALE, names the format's identifiers cannot hold and the
// rules as the knowledge base groups them go into "nevra" comment lines
// that our importer reads back, so a round trip loses nothing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "interop/design_text.h"
#include "kb/knowledge_base.h"

namespace nevra {

struct ExportedDesign {
  std::string text;
  // Parts the format cannot express exactly, one line each (empty: none).
  std::vector<std::string> notes;
};

ExportedDesign export_design(const KnowledgeBase& kb, DesignFormat format);

// Writes the text to `out` and closes it; returns the close status (0 on
// success, EOF when a write or the close failed), as the file writers do.
int write_design(std::FILE* out, const ExportedDesign& design);

}  // namespace nevra
