// Assembler data files for the microcontroller targets. Each writer writes
// the stored scaled fields and rule bytes of kb to `out`, closes it and
// returns the close status. They do not use SCALE and do not touch
// kb.modified.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kb/knowledge_base.h"

namespace nevra {

int write_tolma_asm(std::FILE* out, const KnowledgeBase& kb);
int write_serin_asm(std::FILE* out, const KnowledgeBase& kb);
int write_kadex_asm(std::FILE* out, const KnowledgeBase& kb);
int write_piral_asm(std::FILE* out, const KnowledgeBase& kb);
int write_varda_asm(std::FILE* out, const KnowledgeBase& kb);

// The byte a rule term takes in the TOLMA, SERIN, KADEX and PIRAL files:
// bit 7 of the TermCode kept, its variable (bits 0-2) and MF (bits 3-5)
// fields swapped, every other bit cleared. Antecedents give $00..$3f,
// consequents $80..$bf, so $ff can end the rule list.
int asm_term_byte(std::int16_t code);

// The QX fuzzy kernel template. Refuses (returns EOF after closing `out`,
// writing nothing) a knowledge base with kQxMaxRules or more rules.
constexpr int kQxMaxRules = 64;
inline constexpr const char* kQxTooManyRules = "The QX kernel cannot handle more than 64 rules";
int write_qx_template(std::FILE* out, const KnowledgeBase& kb);

}  // namespace nevra
