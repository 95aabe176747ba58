// The one assembler writer: the layout shared by every target, with the
// target's texts taken from its dialect row.
#include <cstring>

#include "codegen/asm_dialects.h"
#include "codegen/asm_generators.h"
#include "codegen/generated_banner.h"
#include "codegen/hex_pattern.h"
#include "files/text_output.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

// VARDA leaves out the slots that clearing left unnamed.
bool is_empty_slot(const char* name) { return std::strcmp(name, kPlaceholderName) == 0; }

void append_banner(std::string& t, const AsmDialect& d) {
  appendf(t, "*\tNEVRA Version V%s\n", kNevraVersion);
  t += d.target_line;
  appendf(t, "*\t%s\n*\t%s\n\n", kCreditLine1, kCreditLine2);
  // Empty in every row but KADEX's, whose section and org lines must come before the first label.
  t += d.preamble;
}

// The packed layout writes every slot, named or not, from the four stored fields, so row m of an
// input stays at a fixed place. The VARDA layout skips unnamed slots and builds a six-value row
// instead.
void append_input_mf_row(std::string& t, const KnowledgeBase& kb, const AsmDialect& d, int i,
                         int m) {
  const char* name = kb.input_mf_name(i, m);
  auto stored = [&](int field) { return hex_pattern(kb.input_mf_scaled(i, m, field)); };
  if (d.layout == AsmLayout::kPacked) {
    appendf(t, d.input_mf_row, stored(0), stored(1), stored(2), stored(3), name);
    return;
  }
  if (is_empty_slot(name)) return;
  // Points 1 and 3 are not taken from the stored scaled fields, so they are scaled here against
  // the input's own minimum and maximum.
  auto scaled_point = [&](int k) {
    return hex_pattern(to_scaled(kb.input_mf_point(i, m, k), kb.input_min(i), kb.input_max(i)));
  };
  // The VARDA order is field 0, point 1, field 2, point 3, and then fields 1 and 3 at the end. The
  // arguments must match the six number slots of the dialect's format, with the name last.
  appendf(t, d.input_mf_row, stored(0), scaled_point(1), stored(2), scaled_point(3), stored(1),
          stored(3), name);
}

void append_singleton_row(std::string& t, const KnowledgeBase& kb, const AsmDialect& d, int o,
                          int m) {
  const char* name = kb.output_mf_name(o, m);
  // Only VARDA drops unnamed singletons; the packed targets keep them, so each output has the same
  // number of rows.
  if (d.layout == AsmLayout::kVarda && is_empty_slot(name)) return;
  appendf(t, d.singleton_row, hex_pattern(kb.output_mf_scaled(o, m, 0)), name);
}

// VARDA numbers the MF rows of all inputs (and of all outputs) as one
// table with max_input_mfs (max_output_mfs) rows per variable.
int varda_term_byte(const KnowledgeBase& kb, std::int16_t code, bool consequent) {
  // With max_output_mfs at 5, MF 2 of output 1 gives 2 + 1 * 5 + 128 = 135, written as $87. The
  // 128 marks a consequent.
  if (consequent) return term_mf(code) + term_output(code) * kb.max_output_mfs + 128;
  return term_mf(code) + term_input(code) * kb.max_input_mfs;
}

void append_rule_bytes(std::string& t, const KnowledgeBase& kb, const AsmDialect& d, int r) {
  // The consequent flag matters to VARDA only; asm_term_byte finds the same fact in bit 7 of the
  // code.
  auto term = [&](std::int16_t code, bool consequent) {
    const int byte = d.layout == AsmLayout::kPacked ? asm_term_byte(code)
                                                    : varda_term_byte(kb, code, consequent);
    appendf(t, d.rule_byte_row, hex_pattern(static_cast<std::int16_t>(byte)));
  };
  // Antecedents go before consequents with no separator or count between them or between rules.
  // Bit 7 of each byte is what tells the two kinds apart, so this order must hold.
  for (int j = 0; j < kb.num_rule_ants[r]; ++j) term(kb.rule_ant(r, j), false);
  for (int j = 0; j < kb.num_rule_cons[r]; ++j) term(kb.rule_con(r, j), true);
}

}  // namespace

int asm_term_byte(std::int16_t code) {
  // For example, code 0x1d holds variable 5 and MF 3 and becomes 0x28 | 0x03 = 0x2b.
  return (code & 0x80) | ((code & 0x07) << 3) | ((code & 0x38) >> 3);
}

std::string asm_file_text(const KnowledgeBase& kb, const AsmDialect& d) {
  std::string t;
  append_banner(t, d);
  t += "INPUT_MFS\tEQU\t*\t; Input Membership Functions\n";
  for (int i = 0; i < kb.num_inputs; ++i) {
    appendf(t, "IN%1dMF\t\tEQU\t*\t; %16s\n", i, kb.input_name(i));
    // Runs over all slots rather than num_input_mfs; the row writer decides which ones to leave
    // out.
    for (int m = 0; m < kMaxInputMfs; ++m) append_input_mf_row(t, kb, d, i, m);
  }
  t += "SGLTN_POS\tEQU\t*\t; Output Membership Functions\n";
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t, "OUT%1dMF\t\tEQU\t*\t; %16s\n", o, kb.output_name(o));
    for (int m = 0; m < kMaxOutputMfs; ++m) append_singleton_row(t, kb, d, o, m);
  }
  t += "RULE_START\tEQU\t*\t; Rules follow:\n";
  for (int r = 0; r < kb.num_rules; ++r) append_rule_bytes(t, kb, d, r);
  t += d.end_of_rules;
  appendf(t, "NUMINP\tEQU\t$%d\n", kb.num_inputs);
  appendf(t, "NUMOUT\tEQU\t$%d\n", kb.num_outputs);
  if (d.layout == AsmLayout::kVarda) {
    // These are the rows per variable that varda_term_byte multiplies by, so a reader of the file
    // can split an index back into variable and MF.
    appendf(t, "LPI\tEQU\t%d\n", kb.max_input_mfs);
    appendf(t, "LPO\tEQU\t%d\n", kb.max_output_mfs);
  }
  appendf(t, d.version_line, kNevraVersion);
  return t;
}

int write_asm(std::FILE* out, const KnowledgeBase& kb, const AsmDialect& dialect) {
  return write_text_and_close(out, asm_file_text(kb, dialect));
}

int write_varda_asm(std::FILE* out, const KnowledgeBase& kb) {
  return write_asm(out, kb, kVardaDialect);
}
int write_tolma_asm(std::FILE* out, const KnowledgeBase& kb) {
  return write_asm(out, kb, kTolmaDialect);
}
int write_serin_asm(std::FILE* out, const KnowledgeBase& kb) {
  return write_asm(out, kb, kSerinDialect);
}
int write_kadex_asm(std::FILE* out, const KnowledgeBase& kb) {
  return write_asm(out, kb, kKadexDialect);
}
int write_piral_asm(std::FILE* out, const KnowledgeBase& kb) {
  return write_asm(out, kb, kPiralDialect);
}

}  // namespace nevra
