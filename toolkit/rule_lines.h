// The list lines of one rule term: "IF "/"AND " before an antecedent,
// "THEN "/"AND " before a consequent, then the term text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

std::string antecedent_line_text(const KnowledgeBase& kb, int j, std::int16_t code);
std::string consequent_line_text(const KnowledgeBase& kb, int j, std::int16_t code);

// Appends the lines one rule is listed with: its number, then a line per
// antecedent and per consequent, with the names of kb.
void append_rule_lines(std::vector<std::string>& lines, const KnowledgeBase& kb, int number,
                       std::span<const std::int16_t> ants, std::span<const std::int16_t> cons);

// The lines of every rule of kb, in rule order.
std::vector<std::string> knowledge_base_rule_lines(const KnowledgeBase& kb);

}  // namespace nevra
