/*
 * Turns rules into list lines. For a whole knowledge base, each rule's term codes are gathered
 * into arrays and handed to append_rule_lines, which picks each prefix by the term's position.
 * Rule 1 with two antecedents and one consequent gives four lines: "1", then one each starting
 * with IF, AND and THEN.
 */
#include "toolkit/rule_lines.h"

#include "files/term_text.h"
#include "toolkit/number_text.h"

namespace nevra {

std::string antecedent_line_text(const KnowledgeBase& kb, int j, std::int16_t code) {
  return (j == 0 ? "IF " : "AND ") + antecedent_term_text(kb, code);
}

std::string consequent_line_text(const KnowledgeBase& kb, int j, std::int16_t code) {
  return (j == 0 ? "THEN " : "AND ") + consequent_term_text(kb, code);
}

void append_rule_lines(std::vector<std::string>& lines, const KnowledgeBase& kb, int number,
                       std::span<const std::int16_t> ants, std::span<const std::int16_t> cons) {
  lines.push_back(int_text(number));
  for (std::size_t j = 0; j < ants.size(); ++j)
    lines.push_back(antecedent_line_text(kb, static_cast<int>(j), ants[j]));
  for (std::size_t j = 0; j < cons.size(); ++j)
    lines.push_back(consequent_line_text(kb, static_cast<int>(j), cons[j]));
}

std::vector<std::string> knowledge_base_rule_lines(const KnowledgeBase& kb) {
  std::vector<std::string> lines;
  for (int r = 0; r < kb.num_rules; ++r) {
    // Spans need contiguous codes, hence the local arrays. Only the counted entries are filled,
    // and neither count may exceed kMaxRuleTerms.
    std::int16_t ants[kMaxRuleTerms], cons[kMaxRuleTerms];
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) ants[j] = kb.rule_ant(r, j);
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) cons[j] = kb.rule_con(r, j);
    append_rule_lines(lines, kb, r + 1, {ants, static_cast<std::size_t>(kb.num_rule_ants[r])},
                      {cons, static_cast<std::size_t>(kb.num_rule_cons[r])});
  }
  return lines;
}

}  // namespace nevra
