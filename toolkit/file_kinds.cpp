#include "toolkit/file_kinds.h"

#include <filesystem>

#include "codegen/ansi_c_generator.h"
#include "codegen/asm_generators.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "files/print_file.h"

namespace nevra {
namespace {

// The writers that need nothing but the stream and the knowledge base.
template <auto Writer>
WriteOutcome write_plain(std::FILE* out, KnowledgeBase& kb, const std::string&) {
  return {Writer(out, kb), nullptr};
}

// The C file ends with the Fuzzy.alg found beside it; without one the data
// part is still written and the user is told.
WriteOutcome write_c_file(std::FILE* out, KnowledgeBase& kb, const std::string& dir) {
  const AnsiCResult result = write_ansi_c(out, kb, path_in(dir, "Fuzzy.alg"));
  return {result.status, result.alg_found ? nullptr : kAlgMissing};
}

const char* refuse_qx_rule_count(const KnowledgeBase& kb) {
  return kb.num_rules >= kQxMaxRules ? kQxTooManyRules : nullptr;
}

// clang-format off
constexpr SaveKind kSaveKinds[] = {
    {kKnbKind,         "save.knb",     "Save KNB knowledge base as:", write_plain<write_knb_file>,          nullptr},
    {kFuzzySystemKind, "save.nvb",     "Save NVB knowledge base as:", write_plain<write_fuzzy_system_file>, nullptr},
    {kPrintKind,       "save.prn",     "Save Print File as:",         write_plain<write_print_file>,        nullptr},
    {kVardaKind,       "VARDA.asm",    "Save VARDA File as:",         write_plain<write_varda_asm>,         nullptr},
    {kTolmaKind,       "TOLMA.asm",    "Save TOLMA File as:",         write_plain<write_tolma_asm>,         nullptr},
    {kSerinKind,       "SERIN.asm",    "Save SERIN File as:",         write_plain<write_serin_asm>,         nullptr},
    {kKadexKind,       "KADEX.asm",    "Save KADEX File as:",         write_plain<write_kadex_asm>,         nullptr},
    {kAnsiCKind,       "Fuzzy.c",      "Save ANSI C File as:",        write_c_file,                         nullptr},
    {kQxTemplateKind,  "Template.asm", "Save Assembly File as:",      write_plain<write_qx_template>,       refuse_qx_rule_count},
    {kPiralKind,       "PIRAL.asm",    "Save PIRAL File as:",         write_plain<write_piral_asm>,         nullptr},
};

constexpr OpenKind kOpenKinds[] = {
    {kKnbKind,         "Select KNB knowledge base file...", read_knb_file},
    {kFuzzySystemKind, "Select NVB knowledge base file...", read_fuzzy_system_file},
};
// clang-format on

template <typename Row>
const Row* find_kind(std::span<const Row> rows, int kind) {
  for (const Row& row : rows)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

std::span<const SaveKind> standard_save_kinds() { return kSaveKinds; }
std::span<const OpenKind> standard_open_kinds() { return kOpenKinds; }

const SaveKind* find_save_kind(std::span<const SaveKind> kinds, int kind) {
  return find_kind(kinds, kind);
}
const OpenKind* find_open_kind(std::span<const OpenKind> kinds, int kind) {
  return find_kind(kinds, kind);
}

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace nevra
