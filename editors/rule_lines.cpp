/*
 * Builds one list line per rule term, choosing the prefix from j alone, so callers restart j at 0
 * for the consequents.
 */
#include "editors/rule_lines.h"

#include "files/term_text.h"

namespace nevra {

std::string antecedent_line_text(const KnowledgeBase& kb, int j, std::int16_t code) {
  return (j == 0 ? "IF " : "AND ") + antecedent_term_text(kb, code);
}

std::string consequent_line_text(const KnowledgeBase& kb, int j, std::int16_t code) {
  return (j == 0 ? "THEN " : "AND ") + consequent_term_text(kb, code);
}

}  // namespace nevra
