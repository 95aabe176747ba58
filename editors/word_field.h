// Names and units are stored in 40-byte fields and written to the files as
// single blank-delimited words, so a text typed for one must be a single
// word of at most 39 characters. An empty text stands for the placeholder.
#pragma once

#include <string>
#include <string_view>

namespace nevra {

struct WordFieldResult {
  std::string text;     // the text to store: as typed, or "~" for an empty text
  std::string refusal;  // empty when accepted; otherwise the note to show
};

// Checks the text typed into the field labelled `label` ("Name", "Units").
WordFieldResult check_word_field(std::string_view label, std::string_view typed);

}  // namespace nevra
