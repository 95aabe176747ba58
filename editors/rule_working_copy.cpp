/*
 * Moves the rule table between the knowledge base and fixed arrays, and maps rules to the list
 * lines that show them. copy_in fills the arrays, delete_rule edits them in memory, and commit
 * writes them back. The line lookups rest on lines_of_rule, whose count has to match the lines
 * append_rule_lines adds, or a clicked line would resolve to the wrong rule.
 */
#include "editors/rule_working_copy.h"

#include <algorithm>

#include "toolkit/rule_lines.h"

namespace nevra {
namespace {

// The 1 is the number line: two antecedents and one consequent give 4 lines.
int lines_of_rule(const RuleWorkingCopy& copy, int r) {
  return 1 + copy.ant_counts[r] + copy.con_counts[r];
}

}  // namespace

void copy_in(RuleWorkingCopy& copy, const KnowledgeBase& kb) {
  copy.count = kb.num_rules;
  for (int r = 0; r < copy.count; ++r) {
    copy.ant_counts[r] = kb.num_rule_ants[r];
    copy.con_counts[r] = kb.num_rule_cons[r];
    for (int j = 0; j < kMaxRuleTerms; ++j) {
      copy.ants[r][j] = kb.rule_ant(r, j);
      copy.cons[r][j] = kb.rule_con(r, j);
    }
  }
}

void commit(const RuleWorkingCopy& copy, KnowledgeBase& kb) {
  kb.num_rules = static_cast<std::int16_t>(copy.count);
  for (int r = 0; r < copy.count; ++r) {
    kb.num_rule_ants[r] = copy.ant_counts[r];
    kb.num_rule_cons[r] = copy.con_counts[r];
    // Codes past the counts are written too, so none from the slot's previous rule remain.
    for (int j = 0; j < kMaxRuleTerms; ++j) {
      kb.set_rule_ant(r, j, copy.ants[r][j]);
      kb.set_rule_con(r, j, copy.cons[r][j]);
    }
  }
}

void delete_rule(RuleWorkingCopy& copy, int r) {
  // m is both the new count and the old last slot: with 5 rules and r = 1, slot 4 moves into slot
  // 1 and is then cleared.
  const int m = --copy.count;
  copy.ant_counts[r] = copy.ant_counts[m];
  copy.con_counts[r] = copy.con_counts[m];
  std::copy(std::begin(copy.ants[m]), std::end(copy.ants[m]), copy.ants[r]);
  std::copy(std::begin(copy.cons[m]), std::end(copy.cons[m]), copy.cons[r]);
  copy.ant_counts[m] = 0;
  copy.con_counts[m] = 0;
  std::fill(std::begin(copy.ants[m]), std::end(copy.ants[m]), std::int16_t{0});
  std::fill(std::begin(copy.cons[m]), std::end(copy.cons[m]), std::int16_t{0});
}

std::vector<std::string> rule_list_lines(const RuleWorkingCopy& copy, const KnowledgeBase& kb,
                                         int rules) {
  std::vector<std::string> lines;
  for (int r = 0; r < rules; ++r)
    append_rule_lines(lines, kb, r + 1,
                      {copy.ants[r], static_cast<std::size_t>(copy.ant_counts[r])},
                      {copy.cons[r], static_cast<std::size_t>(copy.con_counts[r])});
  return lines;
}

int number_line_of(const RuleWorkingCopy& copy, int r) {
  int line = 0;
  for (int i = 0; i < r; ++i) line += lines_of_rule(copy, i);
  return line;
}

int rule_at_line(const RuleWorkingCopy& copy, int rules, int line) {
  if (line < 0) return -1;
  for (int r = 0, first = 0; r < rules; first += lines_of_rule(copy, r), ++r)
    if (line < first + lines_of_rule(copy, r)) return r;
  return -1;
}

}  // namespace nevra
