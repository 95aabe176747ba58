/*
 * Lays out a knowledge base as a tab-separated listing for people: banner, inputs, outputs, then
 * rules. Each section function appends to one shared string, so the order of the calls is the
 * order in the file. The stream is touched only once the whole text exists, and the knowledge base
 * is only read.
 */
#include "files/print_file.h"

#include "files/term_text.h"
#include "files/text_output.h"
#include "files/version.h"

namespace nevra {
namespace {

void append_banner(std::string& t) {
  appendf(t, "*\tNEVRA Version V%s\n", kNevraVersion);
  appendf(t, "*\tUser readable knowledge base file\n");
  appendf(t, "*\tNEVRA, a design tool for small fuzzy-logic controllers\n");
  appendf(t, "*\tWritten by the NEVRA developers\n\n");
}

void append_inputs(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "\tINPUTS\n");
  for (int i = 0; i < kb.num_inputs; ++i) {
    appendf(t, "Input #%d\n", i + 1);
    // Headings and values use the same field widths, so the columns line up; a longer name is not
    // cut but pushes the rest of its row to the right.
    appendf(t, "%18s\t%8s\t%8s\t%18s\n", "INPUT NAME", "MIN", "MAX", "UNITS");
    appendf(t, "%18s\t%8d\t%8d\t%18s\n\n", kb.input_name(i), kb.input_min(i), kb.input_max(i),
            kb.input_units(i));
    appendf(t, "%18s\t%8s\t%8s\t%8s\t%8s\n", "MEMBERSHIP FUNCTION", "P1", "P2", "P3", "P4");
    // Goes through all slots up to the maximum, so each input takes the same number of rows
    // whatever its slots hold.
    for (int m = 0; m < kMaxInputMfs; ++m) {
      appendf(t, "%18s\t%8d\t%8d\t%8d\t%8d\n", kb.input_mf_name(i, m), kb.input_mf_point(i, m, 0),
              kb.input_mf_point(i, m, 1), kb.input_mf_point(i, m, 2), kb.input_mf_point(i, m, 3));
    }
  }
}

// Outputs are numbered from 0 in this listing, inputs and rules from 1.
void append_outputs(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "\tOUTPUTS\n");
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t, "Output #%d\n", o);
    appendf(t, "%18s\t%8s\t%8s\t%18s\n", "OUTPUT NAME", "MIN", "MAX", "UNITS");
    appendf(t, "%18s\t%8d\t%8d\t%18s\n\n", kb.output_name(o), kb.output_min(o), kb.output_max(o),
            kb.output_units(o));
    appendf(t, "%18s\t%8s\n", "MEMBERSHIP FUNCTION", "P1");
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      appendf(t, "%18s\t%8d\n", kb.output_mf_name(o, m), kb.output_mf_point(o, m, 0));
    }
  }
}

void append_rules(std::string& t, const KnowledgeBase& kb) {
  appendf(t, "\tRULES\n");
  for (int r = 0; r < kb.num_rules; ++r) {
    appendf(t, "\nRule #%d\n", r + 1);
    appendf(t, "IF ");
    // Terms stand one to a line, with AND opening each line after the first: "IF a IS b", "AND c
    // IS d", then "THEN ". Without antecedents, "IF " and "THEN " share a line.
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      if (j > 0) appendf(t, "AND ");
      // The temporary string lives until the end of this statement, so its c_str() stays valid
      // during the call.
      appendf(t, "%s\n", antecedent_term_text(kb, kb.rule_ant(r, j)).c_str());
    }
    appendf(t, "THEN ");
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      if (j > 0) appendf(t, "AND ");
      appendf(t, "%s\n", consequent_term_text(kb, kb.rule_con(r, j)).c_str());
    }
  }
}

}  // namespace

std::string print_file_text(const KnowledgeBase& kb) {
  std::string t;
  append_banner(t);
  append_inputs(t, kb);
  append_outputs(t, kb);
  append_rules(t, kb);
  return t;
}

int write_print_file(std::FILE* out, const KnowledgeBase& kb) {
  return write_text_and_close(out, print_file_text(kb));
}

}  // namespace nevra
