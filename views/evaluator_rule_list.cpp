#include "views/evaluator_rule_list.h"

#include <cctype>
#include <string>

#include "toolkit/list_fill.h"
#include "toolkit/number_text.h"
#include "toolkit/rule_lines.h"

namespace nevra {
namespace {

// Number lines start with a digit; term lines with "IF ", "AND " or "THEN ".
bool is_number_line(const std::string& text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

std::string selected_text(Toolkit& tk, Window list) {
  const std::vector<std::string> texts = tk.list_get_sel(list);
  return texts.empty() ? std::string() : texts.front();
}

}  // namespace

void fill_rule_list(Toolkit& tk, Window list, const KnowledgeBase& kb) {
  const std::vector<std::string> lines = knowledge_base_rule_lines(kb);
  fill_list(
      tk, list, static_cast<int>(lines.size()), [&](int i) { return lines[i]; },
      kb.num_rules > 0 ? std::optional<int>(0) : std::nullopt);
}

std::optional<int> chosen_rule(Toolkit& tk, Window list, const KnowledgeBase& kb) {
  if (kb.num_rules == 0) return std::nullopt;
  if (kb.num_rules == 1) tk.list_set_sel(list, 0, true);
  int line = tk.list_get_sel_index(list);
  if (line < 0) return std::nullopt;
  // Line 0 is always a number line, so the walk ends there at the latest.
  while (line > 0 && !is_number_line(selected_text(tk, list))) {
    tk.list_set_sel(list, line, false);
    tk.list_set_sel(list, --line, true);
  }
  const int rule = parse_int16(selected_text(tk, list));
  if (rule < 1 || rule > kb.num_rules) return std::nullopt;
  return rule;
}

}  // namespace nevra
