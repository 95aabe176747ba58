// Placeholder bodies until the generators land; they keep the tree linking
// and report failure.
#include "codegen/ansi_c_generator.h"
#include "codegen/asm_generators.h"

namespace nevra {
namespace {
int refuse(std::FILE* out) { std::fclose(out); return EOF; }
}  // namespace
int write_tolma_asm(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
int write_serin_asm(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
int write_kadex_asm(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
int write_piral_asm(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
int write_varda_asm(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
int write_qx_template(std::FILE* out, const KnowledgeBase&) { return refuse(out); }
AnsiCResult write_ansi_c(std::FILE* out, const KnowledgeBase&, const std::string&) {
  return {refuse(out), false};
}
}  // namespace nevra
