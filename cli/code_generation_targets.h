// The code generation targets of `nevra-cli generate`: adapters from the
// target table's writer signature to the generators of codegen/.
#pragma once

#include <cstdio>
#include <string>

#include "cli/generate_targets.h"
#include "kb/knowledge_base.h"

namespace nevra::cli {

int generate_varda(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
int generate_tolma(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
int generate_serin(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
int generate_kadex(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
int generate_piral(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);

// The C file, with Fuzzy.alg from --alg, else from the directory of OUT
// (the current directory for standard output). A missing algorithm file is
// reported on standard error; the data part is still written.
int generate_ansi_c(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);
std::string algorithm_file_path(const GenerateOptions& options);

// The QX template refuses 64 or more rules before anything is written.
std::string qx_refusal(const KnowledgeBase& kb);
int generate_qx(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options);

}  // namespace nevra::cli
