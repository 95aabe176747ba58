// The evaluator's list of all rules: per rule a line with its 1-based
// number, then one line per antecedent and per consequent term.
#pragma once

#include <optional>

#include "kb/knowledge_base.h"
#include "toolkit/toolkit.h"

namespace nevra {

// Rebuilds `list` from the rules of `kb` and selects the first line.
void fill_rule_list(Toolkit& tk, Window list, const KnowledgeBase& kb);

// After the user chose a line: moves the selection up from a term line to
// its rule's number line and returns that rule's number (1-based). Nothing
// (and no change) when the knowledge base has no rules, no line is selected
// or the line names no rule of the knowledge base.
std::optional<int> chosen_rule(Toolkit& tk, Window list, const KnowledgeBase& kb);

}  // namespace nevra
