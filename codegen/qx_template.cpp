// The QX kernel template: the knowledge base laid out in the kernel's
// memories (counters, CMA columns, V6) as assembler data.
#include "codegen/asm_generators.h"
#include "codegen/generated_banner.h"
#include "codegen/hex_pattern.h"
#include "codegen/qx_masks.h"
#include "files/text_output.h"

namespace nevra {
namespace {

constexpr unsigned kUnusedSlot = 0xff;

// "\tdc.b" and eight "\t$%02x" values separated by ",".
template <typename Value>
void append_row_of_8(std::string& t, Value value) {
  // Calls value with 0 to 7 in order. It must return unsigned to match %02x, which sets a minimum
  // width only: a 16-bit pattern above ff prints in full.
  t += "\tdc.b";
  for (int n = 0; n < 8; ++n) appendf(t, "\t$%02x%s", value(n), n < 7 ? "," : "\n");
}

// A stored scaled field of an input slot, or $ff for a slot past the
// input's MF count where the kernel must see no point.
unsigned input_point(const KnowledgeBase& kb, int i, int m, int field) {
  return m < kb.num_input_mfs[i] ? hex_pattern(kb.input_mf_scaled(i, m, field)) : kUnusedSlot;
}

void append_banner(std::string& t) {
  t += ";\tCreated by:\t\tNEVRA\n";
  appendf(t, ";\t%s\n", kCreditLine1);
  t += ";\tAssembly File:\tTemplate assembly file\n";
  t += ";\tFor use with:\tFuzzy Logic Kernel\n\n";
  appendf(t, ";\t%s\n", kCreditLine2);
}

void append_counters(std::string& t, const KnowledgeBase& kb) {
  t += "\n\tORG\t$009c\t;Number of rules / 64 (1-5) in G3 counter\n";
  // write_qx_template has already refused 64 or more rules, so 0 to 63 rules all give 1 here.
  appendf(t, "\tdc.b\t$%02x\n", kb.num_rules / 64 + 1);
  t += "\n\tORG\t$00a0\t;Number of inputs (1-8) in G4 counter\n";
  appendf(t, "\tdc.b\t$%02x\n", hex_pattern(kb.num_inputs));
}

void append_input_tables(std::string& t, const KnowledgeBase& kb) {
  t += "\n\tORG\t$1000\t;P1 in CMA[0]\n";
  // One line of eight per input, so eight inputs fill the 64 bytes between $1000 and the next
  // column at $1040.
  for (int i = 0; i < kb.num_inputs; ++i)
    append_row_of_8(t, [&](int m) { return input_point(kb, i, m, 0); });
  t += "\n\tORG\t$1040\t;S1 in CMA[1]\n";
  // Fields 1 and 3 are written as stored even past the MF count; only the points, fields 0 and 2,
  // get the $ff filler.
  for (int i = 0; i < kb.num_inputs; ++i)
    append_row_of_8(t, [&](int m) { return hex_pattern(kb.input_mf_scaled(i, m, 1)); });
  t += "\n\tORG\t$1080\t;S2 in CMA[2]\n";
  for (int i = 0; i < kb.num_inputs; ++i)
    append_row_of_8(t, [&](int m) { return hex_pattern(kb.input_mf_scaled(i, m, 3)); });
  // Each use of the macro places one byte and moves ADDRESS on by 4, so successive slots land at
  // $0800, $0804, $0808 and so on.
  t += "\n;P2 in V6\nADDRESS\tset\t$0800\nexpand\tmacro\n\tORG\tADDRESS\n\tdc.b\t\\1\n"
       "ADDRESS\tset\tADDRESS + 4\n\tendm\n\n";
  for (int i = 0; i < kb.num_inputs; ++i)
    for (int m = 0; m < kMaxInputMfs; ++m)
      appendf(t, "\texpand\t$%02x\n", input_point(kb, i, m, 2));
}

void append_singletons(std::string& t, const KnowledgeBase& kb) {
  t += "\n\tORG\t$1fc0\t;Singleton in CMA[63]\n";
  // MF m of output o lands at position 8 * o + m, the same singleton number that qx_masks uses for
  // the consequent table.
  for (int o = 0; o < kb.num_outputs; ++o)
    append_row_of_8(t, [&](int m) { return hex_pattern(kb.output_mf_scaled(o, m, 0)); });
}

void append_masks(std::string& t, const KnowledgeBase& kb) {
  const QxMasks masks = qx_masks(kb);
  // Rounds up to whole lines of eight: 9 rules give 2 lines, and the spare entries come from the
  // zeroed rows of the table. No rules give no lines.
  const int lines = (kb.num_rules + 7) / 8;
  for (int i = 0; i < kb.num_inputs; ++i) {
    // Each input has its own 64-byte column: input 2 starts at $10c0 + 128 = $1140, in CMA[5].
    appendf(t, "\n\tORG\t$%4x\t;antecedent_mask[%d] for input #%d in CMA[%d]\n", 0x10c0 + 64 * i, i,
            i, i + 3);
    for (int line = 0; line < lines; ++line)
      append_row_of_8(t, [&](int n) { return unsigned{masks.antecedent[8 * line + n][i]}; });
  }
  // These columns start at $12c0, past room for eight antecedent columns, however many inputs
  // there are. All 64 rows are written whatever the rule count, since a rule's diagonal can reach
  // the upper rows.
  for (int b = 0; b < 4; ++b) {
    appendf(t, "\n\tORG\t$%4x\t;consequent_mask[%d] for byte #%d in CMA[%d]\n", 0x12c0 + 64 * b, b,
            b, b + 11);
    for (int line = 0; line < kQxMaskRows / 8; ++line)
      append_row_of_8(t, [&](int n) { return unsigned{masks.consequent[8 * line + n][b]}; });
  }
}

}  // namespace

int write_qx_template(std::FILE* out, const KnowledgeBase& kb) {
  // Must come before append_masks, because qx_masks requires fewer than kQxMaxRules rules. The
  // stream is closed here too, so the caller never closes it.
  if (kb.num_rules >= kQxMaxRules) {
    std::fclose(out);
    return EOF;
  }
  std::string t;
  append_banner(t);
  append_counters(t, kb);
  append_input_tables(t, kb);
  append_singletons(t, kb);
  append_masks(t, kb);
  return write_text_and_close(out, t);
}

}  // namespace nevra
