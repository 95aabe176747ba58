/*
 * Turns what a design format has no field for into note lines, and collects such lines again from
 * a design's comments. Writer and reader share kNoteWord and the keys of note_key, so a change of
 * spelling on one side must be made on the other. Numbers are 1-based in the text and 0-based in a
 * NoteRule. When reading, each line loses its comment marker and blanks, then read_note sorts it
 * by its first word; a line that does not parse leaves the notes collected so far as they are.
 */
#include "interop/design_notes.h"

#include <sstream>

namespace nevra {
namespace {

// The trailing blank is part of the match, so a comment that starts with "nevrax" is no note.
constexpr std::string_view kNoteWord = "nevra ";

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// "1.2" -> (0, 1), checked against the limits of a knowledge base.
bool read_term_pair(const std::string& word, int variables, std::pair<int, int>* out) {
  int v = 0, t = 0;
  char dot = 0, extra = 0;
  std::istringstream in(word);
  // The last read must fail: "1.2" leaves nothing behind, while "1.2x" and "1.2.3" leave a
  // character and are refused.
  if (!(in >> v >> dot >> t) || dot != '.' || (in >> extra)) return false;
  // Checked while still 1-based, so a 0 is refused before the subtraction could turn it into -1.
  if (v < 1 || v > variables || t < 1 || t > kMaxInputMfs) return false;
  *out = {v - 1, t - 1};
  return true;
}

// All or nothing: one bad word, a missing ":" or too many terms on a side drops the whole rule.
// "3.1 : 1.2" gives the antecedent (2, 0) and the consequent (0, 1).
std::optional<NoteRule> read_rule(std::string_view body) {
  std::istringstream in{std::string(body)};
  NoteRule rule;
  bool consequents = false;
  for (std::string word; in >> word;) {
    std::pair<int, int> term;
    // A second ":" falls through to read_term_pair, which refuses it.
    if (word == ":" && !consequents) {
      consequents = true;
    } else if (read_term_pair(word, consequents ? kMaxOutputs : kMaxInputs, &term)) {
      (consequents ? rule.consequents : rule.antecedents).push_back(term);
    } else {
      return std::nullopt;
    }
  }
  if (!consequents || rule.antecedents.size() > kMaxRuleTerms ||
      rule.consequents.size() > kMaxRuleTerms)
    return std::nullopt;
  return rule;
}

void read_note(std::string_view note, DesignNotes& notes) {
  std::istringstream in{std::string(note)};
  std::string key;
  if (!(in >> key)) return;
  if (key == "scale") {
    int scale = 0;
    // A value out of range leaves the scale as it was; a later valid note replaces an earlier one.
    if (in >> scale && scale >= 1 && scale <= 32767) notes.scale = scale;
    return;
  }
  if (key == "rule") {
    // Cutting four characters removes the word "rule", which relies on the key standing at the
    // very front of the note.
    if (auto rule = read_rule(note.substr(4))) notes.rules.push_back(std::move(*rule));
    return;
  }
  if (key != "input" && key != "output") return;
  int index = 0;
  std::string field;
  if (!(in >> index >> field)) return;
  if (field == "term") {
    int term = 0;
    if (!(in >> term >> field)) return;
    // The key is rebuilt from the parsed numbers, so "input 01 term 2 name" is stored under "input
    // 1 term 2 name".
    key = note_key(key.c_str(), index, term, field.c_str());
  } else {
    key = note_key(key.c_str(), index, field.c_str());
  }
  // The value is the rest of the line after one blank.
  std::string rest;
  std::getline(in, rest);
  if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  // Empty units therefore come back as no entry, and text() returns null for them. A repeated key
  // keeps its last value.
  if (!rest.empty()) notes.texts[key] = rest;
}

}  // namespace

// The pointer leads into the map, so it must not outlive these notes.
const std::string* DesignNotes::text(const std::string& key) const {
  const auto it = texts.find(key);
  return it == texts.end() ? nullptr : &it->second;
}

std::string note_key(const char* variable, int index, const char* field) {
  return std::string(variable) + " " + std::to_string(index) + " " + field;
}

std::string note_key(const char* variable, int index, int term, const char* field) {
  return std::string(variable) + " " + std::to_string(index) + " term " + std::to_string(term) +
         " " + field;
}

std::vector<std::string> design_note_lines(const KnowledgeBase& kb,
                                           const ExportedName& exported_name) {
  std::vector<std::string> lines;
  const std::string prefix(kNoteWord);
  lines.push_back(prefix + "scale " + std::to_string(kb.SCALE));
  auto variable_notes = [&](bool input, int v, const char* name, const char* units, int terms,
                            auto term_name) {
    const char* kind = input ? "input" : "output";
    if (exported_name(input, v, -1) != name)
      lines.push_back(prefix + note_key(kind, v + 1, "name") + " " + name);
    lines.push_back(prefix + note_key(kind, v + 1, "units") + " " + units);
    for (int m = 0; m < terms; ++m)
      if (exported_name(input, v, m) != term_name(m))
        lines.push_back(prefix + note_key(kind, v + 1, m + 1, "name") + " " + term_name(m));
  };
  for (int i = 0; i < kb.num_inputs; ++i)
    variable_notes(true, i, kb.input_name(i), kb.input_units(i), kb.num_input_mfs[i],
                   [&](int m) { return std::string(kb.input_mf_name(i, m)); });
  for (int o = 0; o < kb.num_outputs; ++o)
    variable_notes(false, o, kb.output_name(o), kb.output_units(o), kb.num_output_mfs[o],
                   [&](int m) { return std::string(kb.output_mf_name(o, m)); });
  for (int r = 0; r < kb.num_rules; ++r) {
    std::string line = prefix + "rule";
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      const int code = kb.rule_ant(r, j);
      line += " " + std::to_string(term_input(code) + 1) + "." + std::to_string(term_mf(code) + 1);
    }
    // Written even when no consequent follows, because read_rule refuses a rule without it.
    line += " :";
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      const int code = kb.rule_con(r, j);
      line += " " + std::to_string(term_output(code) + 1) + "." + std::to_string(term_mf(code) + 1);
    }
    lines.push_back(line);
  }
  return lines;
}

DesignNotes read_design_notes(std::string_view text) {
  DesignNotes notes;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a final line break end is npos, and substr then takes all that is left, so the last
    // line is read too.
    std::string_view line = skip_blanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.starts_with("//"))
      line.remove_prefix(2);
    else if (line.starts_with("#") || line.starts_with("%"))
      line.remove_prefix(1);
    else
      continue;
    // Also removes the '\r' of files with CRLF line ends, which would otherwise become part of a
    // name or unit.
    line = trim_end(skip_blanks(line));
    if (line.starts_with(kNoteWord)) read_note(line.substr(kNoteWord.size()), notes);
  }
  return notes;
}

}  // namespace nevra
