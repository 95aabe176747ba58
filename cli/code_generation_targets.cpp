/*
 * Gives the generators of codegen/ one common signature, so that a caller can treat every target
 * alike. Each adapter hands the stream and knowledge base on and returns the writer's status; only
 * the C target reads the options, to locate its algorithm file.
 */
#include "cli/code_generation_targets.h"

#include <filesystem>

#include "codegen/ansi_c_generator.h"
#include "codegen/asm_generators.h"

namespace nevra::cli {

int generate_varda(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_varda_asm(out, kb);
}
int generate_tolma(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_tolma_asm(out, kb);
}
int generate_serin(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_serin_asm(out, kb);
}
int generate_kadex(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_kadex_asm(out, kb);
}
int generate_piral(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_piral_asm(out, kb);
}

std::string algorithm_file_path(const GenerateOptions& options) {
  if (!options.alg_path.empty()) return options.alg_path;
  const bool to_stdout = options.out_path.empty() || options.out_path == "-";
  // A bare "fan.c" has an empty parent path and so yields plain "Fuzzy.alg", as standard output
  // does; "gen/fan.c" yields "gen/Fuzzy.alg".
  const std::filesystem::path dir =
      to_stdout ? std::filesystem::path() : std::filesystem::path(options.out_path).parent_path();
  return (dir.empty() ? std::filesystem::path("Fuzzy.alg") : dir / "Fuzzy.alg").string();
}

int generate_ansi_c(std::FILE* out, KnowledgeBase& kb, const GenerateOptions& options) {
  // Standard output may be the C file itself: the note goes to standard error.
  return write_ansi_c(out, kb, algorithm_file_path(options), stderr).status;
}

// The limit itself is refused: 63 rules pass, 64 do not.
std::string qx_refusal(const KnowledgeBase& kb) {
  return kb.num_rules >= kQxMaxRules ? kQxTooManyRules : "";
}

int generate_qx(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_qx_template(out, kb);
}

}  // namespace nevra::cli
