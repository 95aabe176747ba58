// The targets of `nevra-cli generate`: one row per file kind.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "kb/knowledge_base.h"

namespace nevra::cli {

struct GenerateOptions {
  std::string out_path;  // "-" for standard output
  std::string alg_path;  // the --alg value, empty when not given
};

struct GenerateTarget {
  const char* name;
  // Why the knowledge base cannot be written as this target (empty when it
  // can); asked before anything is written. nullptr: never refuses.
  std::string (*refusal)(const KnowledgeBase& kb);
  // Writes kb to `out` and closes it; returns the close status (0 on
  // success). Warnings go to standard error, never to `out`.
  int (*write)(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
};

std::span<const GenerateTarget> generate_targets();
const GenerateTarget* find_generate_target(std::string_view name);

}  // namespace nevra::cli
