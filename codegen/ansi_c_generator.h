// The ANSI C source file: the knowledge base as initialised data for the
// companion header "Fuzzy.h", followed by a copy of the companion file
// "Fuzzy.alg".
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

inline constexpr const char* kAlgMissing = "Error: Fuzzy.alg file not found";

// No algorithm file comes near this size; reading stops here.
inline constexpr std::size_t kMaxAlgorithmBytes = std::size_t{16} << 20;
inline constexpr const char* kAlgTooLarge =
    "Error: Fuzzy.alg file larger than 16 MB: not an algorithm file";

struct AnsiCResult {
  int status = 0;         // the close status of `out`
  bool alg_found = true;  // false: the data part was written without the algorithm
};

// Writes the C file to `out` and closes it. `alg_path` names the Fuzzy.alg
// to append, copied byte for byte; when it cannot be read, the data part
// is still written and kAlgMissing with a line end goes to `messages`
// (standard output unless the caller's output already uses it). When it
// is larger than kMaxAlgorithmBytes, nothing is written: kAlgTooLarge goes
// to `messages` and the status is EOF (errno EFBIG).
AnsiCResult write_ansi_c(std::FILE* out, const KnowledgeBase& kb, const std::string& alg_path,
                         std::FILE* messages = stdout);

// The data part of the C file: everything before the copy of Fuzzy.alg.
std::string ansi_c_data_text(const KnowledgeBase& kb);

}  // namespace nevra
