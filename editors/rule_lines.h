// The list lines of one rule term: "IF "/"AND " before an antecedent,
// "THEN "/"AND " before a consequent, then the term text.
#pragma once

#include <cstdint>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

std::string antecedent_line_text(const KnowledgeBase& kb, int j, std::int16_t code);
std::string consequent_line_text(const KnowledgeBase& kb, int j, std::int16_t code);

}  // namespace nevra
