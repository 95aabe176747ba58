// The one table of output targets: every file NEVRA writes from a
// knowledge base, with its nevra-cli generate name, the save chooser's kind
// number, default file name and prompt, its writer and its refusal. The
// GUI's save kinds, the Generate Code menu and nevra-cli generate all look
// their target up here; adding a target is one row and its writer.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "kb/knowledge_base.h"

namespace nevra {

// The save chooser's kind numbers.
constexpr int kKnbKind = 1;
constexpr int kFuzzySystemKind = 2;
constexpr int kPrintKind = 3;
constexpr int kVardaKind = 4;
constexpr int kTolmaKind = 5;
constexpr int kSerinKind = 6;
constexpr int kKadexKind = 7;
constexpr int kAnsiCKind = 8;
constexpr int kQxTemplateKind = 9;
constexpr int kPiralKind = 10;

// What a writer needs beyond the stream and the knowledge base.
struct TargetOptions {
  // The Fuzzy.alg the C file appends (see algorithm_file_in).
  std::string algorithm_file;
  // Where the C writer says that Fuzzy.alg is missing: standard output for
  // the GUI, standard error for nevra-cli (whose standard output may be the
  // file itself).
  std::FILE* messages = stdout;
};

// What a writer reports: the close status of its stream (0 on success) and
// an optional note for the user once the file is in place.
struct WriteOutcome {
  int status = 0;
  const char* note = nullptr;
};

// Writes kb to `out` and closes it. Changes nothing in kb.
using TargetWriter = WriteOutcome (*)(std::FILE* out, const KnowledgeBase& kb,
                                      const TargetOptions& options);
// Why kb cannot be written as this target, or nullptr; asked before a file
// is chosen or anything is written.
using TargetRefusal = const char* (*)(const KnowledgeBase& kb);

struct OutputTarget {
  const char* name;          // nevra-cli generate's TARGET
  int kind;                  // the save chooser's kind number
  const char* default_name;  // the name the save chooser proposes
  const char* prompt;        // the save chooser's prompt
  TargetWriter write;
  TargetRefusal refusal;      // nullptr: never refused
  bool needs_algorithm_file;  // appends the Fuzzy.alg found beside the output
  bool saves_knowledge_base;  // a written file holds the edits: clear the modified flag
};

// Every target, in the order nevra-cli --help lists them.
std::span<const OutputTarget> output_targets();

// The row named `name` / of kind `kind` in `targets`, or nullptr.
const OutputTarget* find_target(std::span<const OutputTarget> targets, std::string_view name);
const OutputTarget* find_target_of_kind(std::span<const OutputTarget> targets, int kind);

// Fuzzy.alg in directory `dir` ("" for the working directory): where the C
// target looks for the algorithm file it appends.
std::string algorithm_file_in(const std::string& dir);

}  // namespace nevra
