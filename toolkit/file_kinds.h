// The file kinds of the open chooser: prompts and the reader each kind
// dispatches to. The save chooser's kinds are the output targets of
// codegen/targets.h. App holds the tables both choosers dispatch through,
// so a test can put a failing reader or writer in a row.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "codegen/targets.h"
#include "files/read_result.h"
#include "kb/knowledge_base.h"

namespace nevra {

// Reads `in` into kb and closes it; kb is changed only on success.
using KindReader = ReadResult (*)(std::FILE* in, KnowledgeBase& kb);

struct OpenKind {
  int kind;
  const char* prompt;
  KindReader read;
};

// Kinds 1 (KNB) and 2 (fuzzy system file, which also reads KNB files).
std::span<const OpenKind> standard_open_kinds();

// The row of `kind` in `kinds`, or nullptr.
const OpenKind* find_open_kind(std::span<const OpenKind> kinds, int kind);

// `name` inside directory `dir` ("" for the working directory).
std::string path_in(const std::string& dir, const std::string& name);

}  // namespace nevra
