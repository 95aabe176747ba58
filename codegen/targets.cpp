/*
 * Gathers the file writers into one constant table and finds rows in it by name or by kind number.
 * A caller picks a row, asks its refusal if it has one, then opens a stream and hands it to the
 * row's write function, which closes it. Thin adapters give writers of different shapes the same
 * signature and turn their results into a WriteOutcome. The table has static storage, so rows
 * found in it stay valid for the whole run.
 */
#include "codegen/targets.h"

#include <algorithm>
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
WriteOutcome write_plain(std::FILE* out, const KnowledgeBase& kb, const TargetOptions&) {
  // Writer is a template argument, so each instance is a plain function whose address fits
  // TargetWriter. The options are ignored and there is never a note.
  return {Writer(out, kb), nullptr};
}

// The C file ends with the Fuzzy.alg found beside it; without one the data
// part is still written and the user is told.
WriteOutcome write_c_file(std::FILE* out, const KnowledgeBase& kb, const TargetOptions& options) {
  // A Fuzzy.alg over the size limit leaves alg_found at its default of true, so that case shows up
  // as an EOF status without a note. A missing one gives the note, while the status still tells
  // whether the data part was written.
  const AnsiCResult result = write_ansi_c(out, kb, options.algorithm_file, options.messages);
  return {result.status, result.alg_found ? nullptr : kAlgMissing};
}

// Uses the same limit as the check in write_qx_template, so the user hears the reason before
// choosing a file: 63 rules pass, 64 are refused.
const char* refuse_qx_rule_count(const KnowledgeBase& kb) {
  return kb.num_rules >= kQxMaxRules ? kQxTooManyRules : nullptr;
}

// clang-format off
constexpr OutputTarget kTargets[] = {
  // name     kind              default_name    prompt                          writer                                   refusal               alg    saves
  {"nvb",     kFuzzySystemKind, "save.nvb",     "Save NVB knowledge base as:",  write_plain<write_fuzzy_system_file>,    nullptr,              false, true},
  {"knb",     kKnbKind,         "save.knb",     "Save KNB knowledge base as:",  write_plain<write_knb_file>,             nullptr,              false, true},
  {"print",   kPrintKind,       "save.prn",     "Save Print File as:",          write_plain<write_print_file>,           nullptr,              false, false},
  {"varda",   kVardaKind,       "VARDA.asm",    "Save VARDA File as:",          write_plain<write_varda_asm>,            nullptr,              false, false},
  {"tolma",   kTolmaKind,       "TOLMA.asm",    "Save TOLMA File as:",          write_plain<write_tolma_asm>,            nullptr,              false, false},
  {"serin",   kSerinKind,       "SERIN.asm",    "Save SERIN File as:",          write_plain<write_serin_asm>,            nullptr,              false, false},
  {"kadex",   kKadexKind,       "KADEX.asm",    "Save KADEX File as:",          write_plain<write_kadex_asm>,            nullptr,              false, false},
  {"piral",   kPiralKind,       "PIRAL.asm",    "Save PIRAL File as:",          write_plain<write_piral_asm>,            nullptr,              false, false},
  {"c",       kAnsiCKind,       "Fuzzy.c",      "Save ANSI C File as:",         write_c_file,                            nullptr,              true,  false},
  {"qx",      kQxTemplateKind,  "Template.asm", "Save Assembly File as:",       write_plain<write_qx_template>,          refuse_qx_rule_count, false, false},
};
// clang-format on

}  // namespace

std::span<const OutputTarget> output_targets() { return kTargets; }

const OutputTarget* find_target(std::span<const OutputTarget> targets, std::string_view name) {
  // Compares the text, not the pointers, and the match is exact, including case. With duplicate
  // names the first row wins.
  const auto row =
      std::ranges::find_if(targets, [&](const OutputTarget& t) { return name == t.name; });
  // The pointer leads into the caller's own table and lives only as long as that does.
  return row == targets.end() ? nullptr : &*row;
}

// Kind numbers do not follow the row order, so the row is searched for, not indexed; PIRAL is kind
// 10 but comes before kinds 8 and 9.
const OutputTarget* find_target_of_kind(std::span<const OutputTarget> targets, int kind) {
  const auto row =
      std::ranges::find_if(targets, [&](const OutputTarget& t) { return kind == t.kind; });
  return row == targets.end() ? nullptr : &*row;
}

std::string algorithm_file_in(const std::string& dir) {
  if (dir.empty()) return "Fuzzy.alg";
  // The path join adds a separator only where one is needed, so "out" and "out/" name the same
  // file.
  return (std::filesystem::path(dir) / "Fuzzy.alg").string();
}

}  // namespace nevra
