/*
 * Splits a rule's term code into variable and membership function indexes and joins the names the
 * knowledge base holds for them.
 */
#include "files/term_text.h"

namespace nevra {

std::string antecedent_term_text(const KnowledgeBase& kb, std::int16_t code) {
  const int i = term_input(code);
  return std::string(kb.input_name(i)) + " IS " + kb.input_mf_name(i, term_mf(code));
}

std::string consequent_term_text(const KnowledgeBase& kb, std::int16_t code) {
  const int o = term_output(code);
  return std::string(kb.output_name(o)) + " IS " + kb.output_mf_name(o, term_mf(code));
}

}  // namespace nevra
