// The assembler targets as data: one row per target with the texts in
// which its file differs from the others. One writer (asm_writer.cpp)
// produces every target from its row.
#pragma once

#include <cstdio>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

enum class AsmLayout {
  kPacked,  // every MF slot as its four stored bytes; rule terms as packed term bytes
  kVarda,   // six-byte rows for named slots only; rule terms as table indices; LPI/LPO
};

struct AsmDialect {
  const char* name;           // the target name, also the default file name stem
  const char* target_line;    // second banner line
  const char* preamble;       // lines between the banner and the input table, or ""
  const char* input_mf_row;   // format of one input MF row, ending in "; %16s\n"
  const char* singleton_row;  // format of one singleton row
  const char* rule_byte_row;  // format of one rule byte
  const char* end_of_rules;   // the line that closes the rule list
  const char* version_line;   // format of the version equate
  AsmLayout layout;
};

inline constexpr AsmDialect kVardaDialect = {
    .name = "VARDA",
    .target_line = "*\tVARDA assembly file\n",
    .preamble = "",
    .input_mf_row = "\t\tFCB\t$%02x,$%02x,$%02x,$%02x,$%02x,$%02x\t; %16s\n",
    .singleton_row = "\t\tFCB\t$%02x\t\t; %16s\n",
    .rule_byte_row = "\t\tFCB\t$%02x\n",
    .end_of_rules = "END_OF_RULE\tFCB\t$ff\n",
    .version_line = "DEFVER\tFCC\t'%s'\n",
    .layout = AsmLayout::kVarda,
};
inline constexpr AsmDialect kTolmaDialect = {
    .name = "TOLMA",
    .target_line = "*\tTOLMA assembly file\n",
    .preamble = "",
    .input_mf_row = "\t\tFCB\t$%02x,$%02x,$%02x,$%02x\t; %16s\n",
    .singleton_row = "\t\tFCB\t$%02x\t\t; %16s\n",
    .rule_byte_row = "\t\tFCB\t$%02x\n",
    .end_of_rules = "END_OF_RULE\tFCB\t$ff\n",
    .version_line = "DEFVER\tFCC\t'%s'\n",
    .layout = AsmLayout::kPacked,
};
inline constexpr AsmDialect kSerinDialect = {
    .name = "SERIN",
    .target_line = "*\tSERIN assembly file\n",
    .preamble = "",
    .input_mf_row = "\t\tFCB\t$%02x,$%02x,$%02x,$%02x\t; %16s\n",
    .singleton_row = "\t\tDC.W\t$%04x\t\t; %16s\n",
    .rule_byte_row = "\t\tFCB\t$%02x\n",
    .end_of_rules = "END_OF_RULE\tFCB\t$ff\n",
    .version_line = "DEFVER\tFCC\t'%s'\n",
    .layout = AsmLayout::kPacked,
};
inline constexpr AsmDialect kKadexDialect = {
    .name = "KADEX",
    .target_line = "*\tKADEX assembly file\n",
    .preamble = "\tsection\tcode\n\torg\tcsect\n\teven\n",
    .input_mf_row = "\t\tdc.w\t$%02x,$%02x,$%02x,$%02x\t; %16s\n",
    .singleton_row = "\t\tdc.w\t$%02x\t\t; %16s\n",
    .rule_byte_row = "\t\tdc.b\t$%02x\n",
    .end_of_rules = "END_OF_RULE\tdc.b\t$ff\n",
    .version_line = "DEFVER\tdc.b\t'%s'\n",
    .layout = AsmLayout::kPacked,
};
inline constexpr AsmDialect kPiralDialect = {
    .name = "PIRAL",
    .target_line = "*\tPIRAL assembly file\n",
    .preamble = "",
    .input_mf_row = "\t\tFCB\t$%02x,$%02x,$%02x,$%02x\t; %16s\n",
    .singleton_row = "\t\tFCB\t$%02x\t\t; %16s\n",
    .rule_byte_row = "\t\tFCB\t$%02x\n",
    .end_of_rules = "END_OF_RULE\tFCB\t$ff\n",
    .version_line = "DEFVER\tFCC\t'%s'\n",
    .layout = AsmLayout::kPacked,
};

inline constexpr const AsmDialect* kAsmDialects[] = {&kVardaDialect, &kTolmaDialect, &kSerinDialect,
                                                     &kKadexDialect, &kPiralDialect};

// The whole assembler file of kb for one target.
std::string asm_file_text(const KnowledgeBase& kb, const AsmDialect& dialect);

// Writes asm_file_text to `out`, closes it and returns the close status
// (EOF when a write failed).
int write_asm(std::FILE* out, const KnowledgeBase& kb, const AsmDialect& dialect);

}  // namespace nevra
