// What the formats have no field for (units, SCALE, names the identifiers
// of a format cannot hold, and the rules as the knowledge base groups
// them), written by our exporters as comment lines "nevra KEY VALUE" and
// read back by our importer. Other readers skip them as comments.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra {

struct NoteRule {
  std::vector<std::pair<int, int>> antecedents;  // input, term (0-based)
  std::vector<std::pair<int, int>> consequents;  // output, term
};

struct DesignNotes {
  std::optional<int> scale;
  // "input 1 units" -> "degC"; keys as note_key builds them (1-based).
  std::map<std::string, std::string> texts;
  std::vector<NoteRule> rules;

  const std::string* text(const std::string& key) const;
};

// "input 1 units", "output 2 term 3 name".
std::string note_key(const char* variable, int index, const char* field);
std::string note_key(const char* variable, int index, int term, const char* field);

// The notes of a knowledge base as lines without their comment marker:
// "nevra scale 10", "nevra input 1 units degC", ..., "nevra rule 1.2 2.1 : 1.3".
// exported_name(input, variable, term) gives the name the file uses (term -1
// for the variable itself); a name note is written where that differs.
using ExportedName = std::function<std::string(bool input, int variable, int term)>;
std::vector<std::string> design_note_lines(const KnowledgeBase& kb,
                                           const ExportedName& exported_name);

// Collects the notes from comment lines (#, % or // followed by "nevra ").
// Lines that do not parse are ignored: a note is a hint, never required.
DesignNotes read_design_notes(std::string_view text);

}  // namespace nevra
