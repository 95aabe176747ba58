/*
 * Decides whether a typed name or unit can be stored, giving back either the text to keep or the
 * note that refuses it.
 */
#include "editors/word_field.h"

#include <algorithm>
#include <cctype>

#include "kb/knowledge_base.h"

namespace nevra {

WordFieldResult check_word_field(std::string_view label, std::string_view typed) {
  const std::string field(label);
  if (typed.empty()) return {kPlaceholderName, {}};
  // The parameter is unsigned char because std::isspace is undefined for the negative values a
  // plain char can hold.
  if (std::any_of(typed.begin(), typed.end(), [](unsigned char c) { return std::isspace(c) != 0; }))
    return {{}, "The " + field + " field contains a blank: names and units cannot contain blanks."};
  if (typed.size() > static_cast<std::size_t>(kMaxTextLength))
    return {{},
            "The " + field + " field is longer than " + std::to_string(kMaxTextLength) +
                " characters: please shorten it."};
  return {std::string(typed), {}};
}

}  // namespace nevra
