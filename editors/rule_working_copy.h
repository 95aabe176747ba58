// The working copy of the rule table that the Edit Rules and Add Rule
// dialogs edit, and the lines in which its rules are listed: per rule its
// number line ("%d" with the rule number), then one line per antecedent and
// one per consequent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

struct RuleWorkingCopy {
  int count = 0;  // rules in use: slots 0 .. count-1
  std::int16_t ant_counts[kMaxRules] = {};
  std::int16_t con_counts[kMaxRules] = {};
  std::int16_t ants[kMaxRules][kMaxRuleTerms] = {};
  std::int16_t cons[kMaxRules][kMaxRuleTerms] = {};
};

// Copies the rules below num_rules, with all sixteen codes of each.
void copy_in(RuleWorkingCopy& copy, const KnowledgeBase& kb);

// Writes the rules below the count back and sets num_rules; slots at or
// above the count are left as they are in the knowledge base.
void commit(const RuleWorkingCopy& copy, KnowledgeBase& kb);

// Deletes rule r: the last rule moves into slot r and the freed last slot
// is cleared, so the order of the other rules is unchanged.
// REQUIRES: 0 <= r < count.
void delete_rule(RuleWorkingCopy& copy, int r);

// The list lines of rules 0 .. rules-1, with the current knowledge base names.
std::vector<std::string> rule_list_lines(const RuleWorkingCopy& copy, const KnowledgeBase& kb,
                                         int rules);

// The index of rule r's number line in such a list.
int number_line_of(const RuleWorkingCopy& copy, int r);

// The rule whose lines include `line` in a list of rules 0 .. rules-1, or -1
// when the line is not in that list.
int rule_at_line(const RuleWorkingCopy& copy, int rules, int line);

}  // namespace nevra
