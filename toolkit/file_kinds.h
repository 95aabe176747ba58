// The file kinds of the two choosers: default names, prompts, and the
// reader or writer each kind dispatches to. The program uses
// standard_save_kinds() and standard_open_kinds(); App holds the tables it
// dispatches through so a test can put a failing writer in a row.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "files/read_result.h"
#include "kb/knowledge_base.h"

namespace nevra {

// What a writer reports: the close status of its stream (0 on success) and
// an optional note for the user once the file is in place.
struct WriteOutcome {
  int status = 0;
  const char* note = nullptr;
};

// Writes kb to `out` and closes it. `dir` is the directory the user chose
// for the file (where companion files are looked up).
using KindWriter = WriteOutcome (*)(std::FILE* out, KnowledgeBase& kb, const std::string& dir);
// The note shown instead of the file dialog when kb cannot be written in
// this kind, or nullptr.
using KindRefusal = const char* (*)(const KnowledgeBase& kb);

struct SaveKind {
  int kind;
  const char* default_name;
  const char* prompt;
  KindWriter write;
  KindRefusal refusal;  // nullptr: never refused
};

// Reads `in` into kb and closes it; kb is changed only on success.
using KindReader = ReadResult (*)(std::FILE* in, KnowledgeBase& kb);

struct OpenKind {
  int kind;
  const char* prompt;
  KindReader read;
};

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

// Kinds 1..10, in kind order.
std::span<const SaveKind> standard_save_kinds();
// Kinds 1 (KNB) and 2 (fuzzy system file, which also reads KNB files).
std::span<const OpenKind> standard_open_kinds();

// The row of `kind` in `kinds`, or nullptr.
const SaveKind* find_save_kind(std::span<const SaveKind> kinds, int kind);
const OpenKind* find_open_kind(std::span<const OpenKind> kinds, int kind);

// `name` inside directory `dir` ("" for the working directory).
std::string path_in(const std::string& dir, const std::string& name);

}  // namespace nevra
