// The text of one rule term: "<variable name> IS <membership function name>".
#pragma once

#include <cstdint>
#include <string>

#include "kb/knowledge_base.h"

namespace nevra {

std::string antecedent_term_text(const KnowledgeBase& kb, std::int16_t code);
std::string consequent_term_text(const KnowledgeBase& kb, std::int16_t code);

}  // namespace nevra
