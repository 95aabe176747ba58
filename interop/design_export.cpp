/*
 * Writes a knowledge base as a fuzzy design in one of three text formats: FLL, FCL or FIS. Names
 * are first made into unique identifiers and the rules regrouped so that each singleton is
 * concluded by one written rule; the writer for the chosen format then prints both. Stored
 * integers are divided by the scale on the way out. Whatever a format cannot express is added to a
 * list of notes, which travels by value through the writer and is returned beside the text.
 * write_design finally puts that text into a file and closes it.
 */
#include "interop/design_export.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <map>
#include <set>

#include "interop/design_notes.h"
#include "interop/term_shapes.h"

namespace nevra {
namespace {

using TermRef = std::pair<int, int>;  // variable, term
using Chain = std::vector<TermRef>;   // antecedents joined with and

// A rule as written: an `or` of `and` chains, and its conclusions.
struct ExportRule {
  // A merged rule has one chain per distinct antecedent, so it can hold fewer chains than sources.
  std::vector<Chain> chains;
  std::vector<TermRef> consequents;
  std::vector<int> sources;  // the knowledge base's rules it stands for (0-based)
};

// Words the formats' rule parsers take as keywords; a name equal to one
// gets a trailing '_'.
const std::set<std::string> kReserved = {"if",     "is",        "then", "and",  "or",
                                         "with",   "not",       "any",  "very", "somewhat",
                                         "seldom", "extremely", "none"};

// Makes a name the formats' parsers can read as one word. "2nd gear" becomes "_2nd_gear", "if"
// becomes "if_" and an empty name becomes "_". Different names can end up equal ("a b" and "a-b"
// both give "a_b"), so the result still has to go through unique().
std::string identifier(const char* name) {
  std::string id;
  for (const char* c = name; *c; ++c)
    id += std::isalnum(static_cast<unsigned char>(*c)) || *c == '_' ? *c : '_';
  if (id.empty() || std::isdigit(static_cast<unsigned char>(id[0]))) id = "_" + id;
  if (kReserved.count(id)) id += '_';
  return id;
}

// Adds the first free number from 2 up and records the result in `taken`: a second "Good" becomes
// "Good_2", or "Good_3" if "Good_2" is already taken. The first comer keeps its plain name, so the
// order of calls decides who is renamed.
std::string unique(const std::string& id, std::set<std::string>& taken) {
  std::string name = id;
  for (int n = 2; taken.count(name); ++n) name = id + "_" + std::to_string(n);
  taken.insert(name);
  return name;
}

// The identifiers of every variable and term, unique in their scope.
struct Names {
  std::vector<std::string> inputs, outputs;
  std::vector<std::vector<std::string>> input_terms, output_terms;

  // Inputs and outputs share one scope, since rules name both: an input and an output called
  // "level" become "level" and "level_2". Terms are unique only within their variable, as a rule
  // always writes the variable beside the term. The vectors are filled in index order, so
  // knowledge base indices address them directly.
  explicit Names(const KnowledgeBase& kb) {
    std::set<std::string> variables;
    for (int i = 0; i < kb.num_inputs; ++i) {
      inputs.push_back(unique(identifier(kb.input_name(i)), variables));
      std::set<std::string> taken;
      auto& terms = input_terms.emplace_back();
      for (int m = 0; m < kb.num_input_mfs[i]; ++m)
        terms.push_back(unique(identifier(kb.input_mf_name(i, m)), taken));
    }
    for (int o = 0; o < kb.num_outputs; ++o) {
      outputs.push_back(unique(identifier(kb.output_name(o)), variables));
      std::set<std::string> taken;
      auto& terms = output_terms.emplace_back();
      for (int m = 0; m < kb.num_output_mfs[o]; ++m)
        terms.push_back(unique(identifier(kb.output_mf_name(o, m)), taken));
    }
  }

  // A negative m asks for the variable's own name. This call form lets the object itself be handed
  // to design_note_lines.
  std::string operator()(bool input, int v, int m) const {
    if (m < 0) return input ? inputs[v] : outputs[v];
    return input ? input_terms[v][m] : output_terms[v][m];
  }
};

// The comparison also holds for negative zero, which would otherwise print as "-0".
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v == 0 ? 0.0 : v);
  return text;
}

// Formats in two passes: the first only measures, the second writes into the grown string. The
// second pass needs its own copy of the arguments, as the first uses them up. One extra character
// makes room for the terminating null and is trimmed again afterwards. An empty result or a
// formatting error leaves the text as it was. Arguments must not point into `text`, because
// resizing may move its buffer.
void appendf(std::string& text, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    const std::size_t at = text.size();
    text.resize(at + n + 1);
    std::vsnprintf(text.data() + at, n + 1, format, again);
    text.resize(at + n);
  }
  va_end(again);
}

// Stored values are whole units, SCALE of them to one design unit: 25 at scale 10 is 2.5. A scale
// of zero or less counts as 1, which avoids a division by zero.
double design(const KnowledgeBase& kb, std::int16_t stored) {
  return static_cast<double>(stored) / (kb.SCALE > 0 ? kb.SCALE : 1);
}

Trapezoid input_term(const KnowledgeBase& kb, int i, int m) {
  Trapezoid p;
  for (int k = 0; k < kInputMfPoints; ++k) p[k] = design(kb, kb.input_mf_point(i, m, k));
  return p;
}

// Keeps the antecedents in stored order. Chains are compared element by element later, so "a and
// b" and "b and a" count as different; joining both with or is redundant but does not change the
// maximum.
Chain chain_of(const KnowledgeBase& kb, int r) {
  Chain chain;
  for (int j = 0; j < kb.num_rule_ants[r]; ++j)
    chain.emplace_back(term_input(kb.rule_ant(r, j)), term_mf(kb.rule_ant(r, j)));
  return chain;
}

// Drops repeated conclusions. export_rules relies on this: a rule listed twice for one singleton
// would look like two rules sharing it.
std::vector<TermRef> consequents_of(const KnowledgeBase& kb, int r) {
  std::vector<TermRef> cons;
  for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
    const TermRef c{term_output(kb.rule_con(r, j)), term_mf(kb.rule_con(r, j))};
    if (std::find(cons.begin(), cons.end(), c) == cons.end()) cons.push_back(c);
  }
  return cons;
}

// The rules as written. fuzzylite's weighted average adds one term per
// fired rule, where the model takes each singleton's strongest rule: so a
// singleton that several rules conclude gets one rule whose antecedent is
// the `or` of theirs (maximum), at the place of the first of them.
// Singletons concluded by the same set of rules share that rule.
std::vector<ExportRule> export_rules(const KnowledgeBase& kb, std::vector<std::string>& notes) {
  // For each singleton, the rules that conclude it in ascending order, so the front of a list is
  // the first rule to name it. With rule 1 concluding A and B and rule 2 concluding A, A maps to
  // {0, 1} and B to {0}. The loop below then writes rule 1 for B alone, followed by "rule 1 or
  // rule 2" for A, and nothing at the place of rule 2.
  std::map<TermRef, std::vector<int>> named_by;
  for (int r = 0; r < kb.num_rules; ++r)
    for (const TermRef& c : consequents_of(kb, r)) named_by[c].push_back(r);
  std::vector<ExportRule> rules;
  std::set<std::vector<int>> merged;
  for (int r = 0; r < kb.num_rules; ++r) {
    if (kb.num_rule_ants[r] == 0) {
      notes.push_back("rule " + std::to_string(r + 1) +
                      " has no antecedent (always fires): the formats cannot say so, left out");
      continue;
    }
    ExportRule own{{chain_of(kb, r)}, {}, {r}};
    std::map<std::vector<int>, std::vector<TermRef>> shared;  // rule set -> its singletons
    for (const TermRef& c : consequents_of(kb, r)) {
      std::vector<int> by = named_by[c];
      // Rules without antecedents are not written, so they must not count as sharing a singleton
      // or add an empty chain to a merged rule. The list still holds r, which has antecedents, so
      // front() below is valid.
      std::erase_if(by, [&](int q) { return kb.num_rule_ants[q] == 0; });
      // A singleton of this rule alone stays with it. A shared one is taken up only at the first
      // rule of its list; later rules skip it, since it has been written by then.
      if (by.size() == 1)
        own.consequents.push_back(c);
      else if (by.front() == r)
        shared[by].push_back(c);
    }
    // Nothing is left for the rule itself when all its singletons are shared.
    if (!own.consequents.empty()) rules.push_back(own);
    for (const auto& [by, cons] : shared) {
      ExportRule rule{{}, cons, by};
      for (const int q : by) {
        const Chain chain = chain_of(kb, q);
        // Rules with the same antecedent add one chain, as the maximum of equal strengths is that
        // strength. A merged rule may thus end up with a single chain.
        if (std::find(rule.chains.begin(), rule.chains.end(), chain) == rule.chains.end())
          rule.chains.push_back(chain);
      }
      rules.push_back(rule);
    }
  }
  return rules;
}

void comment_lines(std::string& text, const char* marker, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) text += std::string(marker) + " " + line + "\n";
}

const std::vector<std::string> kSemantics = {
    "Written by NEVRA. Semantics: zero-order Sugeno; trapezoidal input terms; min for and,",
    "max for or; each output singleton takes the largest strength of the rules concluding it",
    "(aggregation max); the output is the weighted average of the singletons, and there is",
    "no output when no rule fires. Inputs are clamped into their ranges."};

// Gives the rule in the syntax that FLL and FCL have in common, for example "if (a is low and b is
// high) or c is mid then y is t1". FIS rules are index lists and do not come through here.
std::string rule_text(const ExportRule& rule, const Names& names) {
  std::string text = "if ";
  for (std::size_t c = 0; c < rule.chains.size(); ++c) {
    // Parentheses are needed only where an and-chain stands beside another chain; a single term or
    // a lone chain reads the same without them.
    const bool group = rule.chains.size() > 1 && rule.chains[c].size() > 1;
    text += c ? " or " : "";
    text += group ? "(" : "";
    for (std::size_t j = 0; j < rule.chains[c].size(); ++j) {
      const auto [i, m] = rule.chains[c][j];
      text += (j ? " and " : "") + names.inputs[i] + " is " + names.input_terms[i][m];
    }
    text += group ? ")" : "";
  }
  text += " then ";
  for (std::size_t j = 0; j < rule.consequents.size(); ++j) {
    const auto [o, m] = rule.consequents[j];
    text += (j ? " and " : "") + names.outputs[o] + " is " + names.output_terms[o][m];
  }
  return text;
}

// Only a falling pair of points counts as out of order. Equal neighbours, as in a vertical edge or
// a triangle's peak, raise no note.
void note_unordered_points(const KnowledgeBase& kb, std::vector<std::string>& notes) {
  for (int i = 0; i < kb.num_inputs; ++i)
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      const Trapezoid p = input_term(kb, i, m);
      if (!std::is_sorted(p.begin(), p.end()))
        notes.push_back("input " + std::to_string(i + 1) + " term " + std::to_string(m + 1) +
                        ": points out of order, other tools read another shape");
    }
}

// The points with vertical edges moved apart by the offset, for formats
// that need a < b and c < d.
Trapezoid sloped(const Trapezoid& p, double offset) {
  // Only the outer points move, outwards, so the top of the term keeps its place and width. With
  // an offset of 0.0001, the points 0, 0, 5, 10 become -0.0001, 0, 5, 10. Edges that already slope
  // are left alone.
  Trapezoid q = p;
  if (q[1] <= q[0]) q[0] = q[1] - offset;
  if (q[3] <= q[2]) q[3] = q[2] + offset;
  return q;
}

// The rules come already merged, so Maximum as disjunction yields each singleton's strongest rule
// before the weighted average sees it. Writing the unmerged rules here would let shared singletons
// be added up.
ExportedDesign write_fll(const KnowledgeBase& kb, const Names& names,
                         const std::vector<ExportRule>& rules, std::vector<std::string> notes) {
  std::string t;
  comment_lines(t, "#", kSemantics);
  comment_lines(t, "#", design_note_lines(kb, names));
  t += "Engine: nevra\n";
  for (int i = 0; i < kb.num_inputs; ++i) {
    appendf(t, "InputVariable: %s\n  enabled: true\n  range: %s %s\n  lock-range: true\n",
            names.inputs[i].c_str(), number(design(kb, kb.input_min(i))).c_str(),
            number(design(kb, kb.input_max(i))).c_str());
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      // The points go out as stored, vertical edges included, without the shift that the FCL and
      // FIS writers apply.
      const Trapezoid p = input_term(kb, i, m);
      appendf(t, "  term: %s Trapezoid %s %s %s %s\n", names.input_terms[i][m].c_str(),
              number(p[0]).c_str(), number(p[1]).c_str(), number(p[2]).c_str(),
              number(p[3]).c_str());
    }
  }
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t,
            "OutputVariable: %s\n  enabled: true\n  range: %s %s\n  lock-range: false\n"
            "  aggregation: Maximum\n  defuzzifier: WeightedAverage TakagiSugeno\n"
            "  default: nan\n  lock-previous: false\n",
            names.outputs[o].c_str(), number(design(kb, kb.output_min(o))).c_str(),
            number(design(kb, kb.output_max(o))).c_str());
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      appendf(t, "  term: %s Constant %s\n", names.output_terms[o][m].c_str(),
              number(design(kb, kb.output_mf_point(o, m, 0))).c_str());
  }
  t += "RuleBlock: rules\n  enabled: true\n  conjunction: Minimum\n  disjunction: Maximum\n"
       "  implication: Minimum\n  activation: General\n";
  for (const ExportRule& rule : rules) t += "  rule: " + rule_text(rule, names) + "\n";
  return {t, std::move(notes)};
}

// Lists each term as (point, membership) pairs, with the outer points at 0 and the inner ones at
// 1. Variables are declared first, then described in blocks of their own under the same
// identifiers.
ExportedDesign write_fcl(const KnowledgeBase& kb, const Names& names,
                         const std::vector<ExportRule>& rules, std::vector<std::string> notes) {
  std::string t;
  comment_lines(t, "//", kSemantics);
  comment_lines(t, "//", {"Vertical edges are written moved by one millionth of the input range."});
  comment_lines(t, "//", design_note_lines(kb, names));
  t += "FUNCTION_BLOCK nevra\n\nVAR_INPUT\n";
  for (const std::string& name : names.inputs) t += "  " + name + ": REAL;\n";
  t += "END_VAR\n\nVAR_OUTPUT\n";
  for (const std::string& name : names.outputs) t += "  " + name + ": REAL;\n";
  t += "END_VAR\n";
  for (int i = 0; i < kb.num_inputs; ++i) {
    const double min = design(kb, kb.input_min(i)), max = design(kb, kb.input_max(i));
    appendf(t, "\nFUZZIFY %s\n  RANGE := (%s .. %s);\n", names.inputs[i].c_str(),
            number(min).c_str(), number(max).c_str());
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      const Trapezoid p = sloped(input_term(kb, i, m), vertical_edge_offset(min, max));
      std::string points = "(" + number(p[0]) + ", 0) (" + number(p[1]) + ", 1)";
      // A triangle's peak is written once: 0, 10, 10, 20 gives "(0, 0) (10, 1) (20, 0)". The exact
      // comparison works because equal stored units divide to equal doubles.
      if (p[2] != p[1]) points += " (" + number(p[2]) + ", 1)";
      points += " (" + number(p[3]) + ", 0)";
      appendf(t, "  TERM %s := %s;\n", names.input_terms[i][m].c_str(), points.c_str());
    }
    t += "END_FUZZIFY\n";
  }
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t, "\nDEFUZZIFY %s\n  RANGE := (%s .. %s);\n", names.outputs[o].c_str(),
            number(design(kb, kb.output_min(o))).c_str(),
            number(design(kb, kb.output_max(o))).c_str());
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      appendf(t, "  TERM %s := %s;\n", names.output_terms[o][m].c_str(),
              number(design(kb, kb.output_mf_point(o, m, 0))).c_str());
    t += "  METHOD : COGS;\n  ACCU : MAX;\n  DEFAULT := nan;\nEND_DEFUZZIFY\n";
  }
  t += "\nRULEBLOCK rules\n  AND : MIN;\n  OR : MAX;\n  ACT : MIN;\n";
  for (std::size_t r = 0; r < rules.size(); ++r)
    appendf(t, "  RULE %zu : %s;\n", r + 1, rule_text(rules[r], names).c_str());
  t += "END_RULEBLOCK\n\nEND_FUNCTION_BLOCK\n";
  return {t, std::move(notes)};
}

// One [Rules] line: a term per input and per output (0 for none), weight,
// connective (1 and, 2 or).
struct FisRule {
  // Positions are variable indices and values are term numbers from 1, which leaves 0 free for
  // "not used".
  std::vector<int> inputs, outputs;
  int connective = 1;
};

// FIS rules hold one term per input and per output and one connective. A
// merged rule fits when each of its chains is one term on inputs of its
// own; otherwise its rules are written one by one, which fuzzylite adds up
// where the model takes the largest.
std::vector<FisRule> fis_rules(const KnowledgeBase& kb, const std::vector<ExportRule>& rules,
                               std::vector<std::string>& notes) {
  std::vector<FisRule> out;
  // Appends one line, or several when the conclusions name an output more than once. The
  // antecedent side is built once and copied into each of them.
  auto add = [&](const Chain& chain, const std::vector<TermRef>& cons, int connective) {
    FisRule rule{std::vector<int>(kb.num_inputs, 0), std::vector<int>(kb.num_outputs, 0),
                 connective};
    bool twice = false;
    for (const auto& [i, m] : chain) {
      // A filled slot means an earlier term already names this input. The first one stays and the
      // loss is noted once per chain, however many terms are dropped.
      twice = twice || rule.inputs[i] != 0;
      if (rule.inputs[i] == 0) rule.inputs[i] = m + 1;
    }
    if (twice)
      notes.push_back(
          "FIS keeps one term per input in a rule: a rule naming an input twice keeps "
          "its first term");
    // One term per output: a second singleton of an output needs a rule of its own.
    std::vector<TermRef> rest = cons;
    // Each pass fills every output at most once and defers the rest. Conclusions (0, 1), (0, 3),
    // (1, 0) give the output columns "2 1" and then "4 0". Each pass places at least the first
    // remaining singleton, so the loop ends.
    while (!rest.empty()) {
      FisRule line = rule;
      std::vector<TermRef> later;
      for (const auto& [o, m] : rest) {
        if (line.outputs[o] == 0)
          line.outputs[o] = m + 1;
        else
          later.emplace_back(o, m);
      }
      out.push_back(line);
      rest = std::move(later);
    }
  };
  for (const ExportRule& rule : rules) {
    std::set<int> inputs;
    bool single = true;
    for (const Chain& c : rule.chains) {
      // True while each chain is one term and its input is new, because or-ed terms must fit into
      // one slot per input. "a is low or b is high" fits; "a is low or a is high" does not, as the
      // second insert fails.
      single = single && c.size() == 1 && inputs.insert(c[0].first).second;
    }
    // Covers plain rules and merged ones whose antecedents were all equal. The connective is then
    // and, whatever the number of source rules.
    if (rule.chains.size() == 1) {
      add(rule.chains[0], rule.consequents, 1);
    } else if (single) {
      // The single terms are packed into one chain only to fill the input slots; connective 2
      // makes the line read them as or.
      Chain all;
      for (const Chain& c : rule.chains) all.push_back(c[0]);
      add(all, rule.consequents, 2);
    } else {
      std::string list;
      // Sources are 0-based, while the notes number rules from 1.
      for (const int r : rule.sources) list += (list.empty() ? "" : ", ") + std::to_string(r + 1);
      notes.push_back("rules " + list +
                      " share a singleton and FIS cannot join and-chains with or: written apart, "
                      "fuzzylite adds their strengths where the model (and Octave, AggMethod "
                      "'max') takes the largest");
      for (const Chain& c : rule.chains) add(c, rule.consequents, 1);
    }
  }
  return out;
}

// Terms are numbered from 1 in the order written, and the rule lines refer to them by that number,
// so the MF loops must keep the knowledge base's order.
ExportedDesign write_fis(const KnowledgeBase& kb, const Names& names,
                         const std::vector<ExportRule>& rules, std::vector<std::string> notes) {
  // Done before any text is written, because the header states the number of lines, which can
  // differ from the number of rules, and because this step may still add notes.
  const std::vector<FisRule> lines = fis_rules(kb, rules, notes);
  std::string t;
  comment_lines(t, "%", kSemantics);
  comment_lines(t, "%",
                {"Vertical edges are written moved by one millionth of the input range, as "
                 "trapmf needs a < b <= c < d."});
  comment_lines(t, "%", design_note_lines(kb, names));
  appendf(t,
          "[System]\nName='nevra'\nType='sugeno'\nVersion=2.0\nNumInputs=%d\nNumOutputs=%d\n"
          "NumRules=%zu\nAndMethod='min'\nOrMethod='max'\nImpMethod='prod'\nAggMethod='max'\n"
          "DefuzzMethod='wtaver'\n",
          kb.num_inputs, kb.num_outputs, lines.size());
  for (int i = 0; i < kb.num_inputs; ++i) {
    const double min = design(kb, kb.input_min(i)), max = design(kb, kb.input_max(i));
    appendf(t, "\n[Input%d]\nName='%s'\nRange=[%s %s]\nNumMFs=%d\n", i + 1, names.inputs[i].c_str(),
            number(min).c_str(), number(max).c_str(), kb.num_input_mfs[i]);
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      const Trapezoid p = sloped(input_term(kb, i, m), vertical_edge_offset(min, max));
      appendf(t, "MF%d='%s':'trapmf',[%s %s %s %s]\n", m + 1, names.input_terms[i][m].c_str(),
              number(p[0]).c_str(), number(p[1]).c_str(), number(p[2]).c_str(),
              number(p[3]).c_str());
    }
  }
  for (int o = 0; o < kb.num_outputs; ++o) {
    appendf(t, "\n[Output%d]\nName='%s'\nRange=[%s %s]\nNumMFs=%d\n", o + 1,
            names.outputs[o].c_str(), number(design(kb, kb.output_min(o))).c_str(),
            number(design(kb, kb.output_max(o))).c_str(), kb.num_output_mfs[o]);
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      appendf(t, "MF%d='%s':'constant',[%s]\n", m + 1, names.output_terms[o][m].c_str(),
              number(design(kb, kb.output_mf_point(o, m, 0))).c_str());
  }
  t += "\n[Rules]\n";
  for (const FisRule& rule : lines) {
    std::string line;
    for (const int m : rule.inputs) line += std::to_string(m) + " ";
    // Turns the space after the last input into the comma that ends the input columns: terms 1 and
    // 2 with output term 3 give "1 2, 3 (1) : 1". There is an input to end on, as only rules with
    // antecedents get this far.
    line.back() = ',';
    for (const int m : rule.outputs) line += " " + std::to_string(m);
    appendf(t, "%s (1) : %d\n", line.c_str(), rule.connective);
  }
  return {t, std::move(notes)};
}

}  // namespace

// Notes appear in the order of the steps: point order first, then rules left out, then whatever
// the FIS writer adds. One set of names serves the whole export, so rules and declarations agree
// on the identifiers.
ExportedDesign export_design(const KnowledgeBase& kb, DesignFormat format) {
  const Names names(kb);
  std::vector<std::string> notes;
  note_unordered_points(kb, notes);
  const std::vector<ExportRule> rules = export_rules(kb, notes);
  switch (format) {
    case DesignFormat::fis:
      return write_fis(kb, names, rules, std::move(notes));
    case DesignFormat::fcl:
      return write_fcl(kb, names, rules, std::move(notes));
    // FLL leaves the switch for the last return, which also serves any value outside the
    // enumeration.
    case DesignFormat::fll:
      break;
  }
  return write_fll(kb, names, rules, std::move(notes));
}

// Takes over `out` and closes it whether or not the write succeeded, so the caller must not use or
// close it afterwards. Returns 0 on success and EOF on any failure.
int write_design(std::FILE* out, const ExportedDesign& design) {
  const bool written =
      std::fwrite(design.text.data(), 1, design.text.size(), out) == design.text.size();
  // The error flag has to be read before fclose, after which the stream is gone.
  const bool failed = !written || std::ferror(out);
  // Buffered text may reach the disk only here, so a full disk can show up first as a failed
  // close; its result counts as much as the write's.
  const int closed = std::fclose(out);
  return failed || closed != 0 ? EOF : 0;
}

}  // namespace nevra
