/*
 * Turns a fuzzylite engine, parsed from FIS, FCL or FLL text, into a KnowledgeBase of trapezoid
 * input terms, singleton outputs and flat rules, stored as 16-bit integers under one common scale.
 * A Converter first drafts inputs, outputs and rules in doubles, and steps that change the
 * design's meaning add entries to a report. Order matters: reading a rule may add terms to an
 * input, so limits, names and scale are settled only after the rules are known. Notes left in the
 * text by our exporter can replace rules, names, units and scale. What cannot be converted throws
 * a Refusal, which ends as a reason string, and the caller's knowledge base is assigned only at
 * the end of a successful run.
 */
#include "interop/design_import.h"

#include <fl/Headers.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "interop/design_notes.h"
#include "interop/term_shapes.h"
#include "kb/scaled_domain.h"

namespace nevra {
namespace {

constexpr int kLargestScalePower = 4;  // SCALE up to 10000 keeps 16-bit room for values
// Measured in stored units, after scaling. It absorbs binary rounding: 0.29 * 100 comes out
// slightly below 29 and must still count as whole, or the scale would grow for nothing.
constexpr double kWholeTolerance = 1e-6;

// A refusal inside the conversion: caught at its end, nothing written.
struct Refusal {
  std::string reason;
};

std::string quoted(const std::string& name) { return "\"" + printable(name, 60) + "\""; }

// The index counts from 0 and is shown from 1, so index 0 reads as "input 1". Report entries and
// refusals both use this text.
std::string variable_item(const char* kind, int index, const std::string& name) {
  return std::string(kind) + " " + std::to_string(index + 1) + " " + quoted(name);
}

std::string term_item(const std::string& variable, const std::string& term) {
  return variable + " term " + quoted(term);
}

std::string rule_item(int rule) { return "rule " + std::to_string(rule); }

// An operator that is the given one, or absent (unused, then).
bool is(const fl::Norm* norm, const char* class_name) {
  // A false result proves that the norm is not null, and callers rely on it: they call className()
  // on the norm right after this returned false.
  return norm == nullptr || norm->className() == class_name;
}

// Unlike is(), an absent operator does not match here. Shared singletons need that, because a
// missing aggregation has to be reported just like a different one.
bool is_named(const fl::Norm* norm, const char* class_name) {
  return norm != nullptr && norm->className() == class_name;
}

// A proposition of an antecedent: input, term (-1: none given), hedges.
struct Literal {
  int input;
  int term;
  // Borrowed from the engine and kept in the order of the proposition, outermost first, so they
  // are applied from the back.
  std::vector<const fl::Hedge*> hedges;
};
using Conjunction = std::vector<Literal>;

// term_names and terms run in parallel, and their common index is the term number that rules use,
// so entries are only ever appended. The item text is built from the design's own name and stays
// the same after renaming, so reports refer to what the user wrote.
struct DraftInput {
  std::string name, item;
  double min, max;
  std::vector<std::string> term_names;
  std::vector<Trapezoid> terms;
  std::map<std::string, int> derived;  // hedged or negated terms added, by what they stand for
};

// As with inputs, term_names and positions run in parallel. An output without terms keeps
// singletons true, since only a term that is not a Constant clears it.
struct DraftOutput {
  std::string name, item;
  double min, max;
  std::vector<std::string> term_names;
  std::vector<double> positions;
  bool singletons = true;  // every term a Constant
};

// Each pair is a variable index and a term index, both from 0. Antecedents are joined by and; an
// empty list stands for a rule without conditions.
struct DraftRule {
  std::vector<std::pair<int, int>> antecedents, consequents;
};

// A literal resolved into the terms of its input: always true (dropped
// from its conjunction), or true on any one of `terms` (none: never).
struct Alternatives {
  bool always = false;
  std::vector<int> terms;
};

// Good for one run: drafts, flags and report accumulate and are not reset. The engine and the
// notes are held by reference, so both must outlive the converter.
class Converter {
 public:
  Converter(const fl::Engine& engine, DesignFormat format, const DesignNotes& notes)
      : engine_(engine), notes_(notes) {
    report_.format = format;
  }

  ConversionReport run(KnowledgeBase& kb) {
    check_counts();
    read_inputs();
    read_outputs();
    read_rules();
    // Needs the finished drafts, because noted rules are checked against the term counts,
    // including terms added for hedges. It comes before check_limits so that rules taken from the
    // notes have to pass the limits too.
    apply_note_rules();
    check_limits();
    name_everything();
    store(kb);
    return report_;
  }

 private:
  // The error is given only where a change has a numeric size, such as a fit or a rounding; for
  // the other kinds it stays absent.
  void change(std::string item, ChangeKind kind, std::string detail,
              std::optional<double> error = std::nullopt) {
    report_.changes.push_back({std::move(item), kind, std::move(detail), error});
  }

  void check_counts() {
    const std::size_t inputs = engine_.numberOfInputVariables();
    const std::size_t outputs = engine_.numberOfOutputVariables();
    if (inputs > kMaxInputs)
      throw Refusal{"more than 8 inputs (the design has " + std::to_string(inputs) + ")"};
    if (outputs > kMaxOutputs)
      throw Refusal{"more than 4 outputs (the design has " + std::to_string(outputs) + ")"};
    // Only outputs are required. A design without inputs passes this check.
    if (outputs == 0) throw Refusal{"the design has no output"};
  }

  static void read_range(const fl::Variable& v, const std::string& item, double* min, double* max) {
    *min = v.getMinimum();
    *max = v.getMaximum();
    // fuzzylite leaves a variable unbounded by default, so a range that was never set is refused
    // here. Fitting, centroids and scaling below all need finite limits with min below max.
    if (!std::isfinite(*min) || !std::isfinite(*max))
      throw Refusal{item + ": the range " + report_number(*min) + " .. " + report_number(*max) +
                    " is not finite"};
    if (!(*min < *max))
      throw Refusal{item + ": the range " + report_number(*min) + " .. " + report_number(*max) +
                    " is empty"};
  }

  static std::function<double(double)> grade_of(const fl::Term& term) {
    // The lambda refers to the term, so it must not outlive the engine. A term that throws while
    // being evaluated counts as zero membership at that point instead of ending the import.
    return [&term](double x) {
      try {
        return term.membership(x);
      } catch (const std::exception&) {
        return 0.0;
      }
    };
  }

  void read_inputs() {
    for (std::size_t i = 0; i < engine_.numberOfInputVariables(); ++i) {
      const fl::InputVariable& v = *engine_.getInputVariable(i);
      DraftInput& in = inputs_.emplace_back();
      in.name = v.getName();
      in.item = variable_item("input", static_cast<int>(i), in.name);
      read_range(v, in.item, &in.min, &in.max);
      // Each pass adds exactly one name and one shape, by either branch, so index m here equals
      // the engine's own term index. term_index and resolve depend on that match.
      for (std::size_t m = 0; m < v.numberOfTerms(); ++m) {
        const fl::Term& term = *v.getTerm(m);
        in.term_names.push_back(term.getName());
        // A shape that a trapezoid reproduces goes in without a report entry. Others are fitted
        // over the input's range, and the largest deviation is reported both in the text and as a
        // number.
        if (std::optional<Trapezoid> exact = exact_trapezoid(term, in.min, in.max)) {
          in.terms.push_back(*exact);
          continue;
        }
        const TrapezoidFit fit = fit_trapezoid(grade_of(term), in.min, in.max);
        in.terms.push_back(fit.points);
        change(term_item(in.item, term.getName()), ChangeKind::approximated,
               term.className() + " fitted by a trapezoid, largest membership error " +
                   report_number(fit.max_error),
               fit.max_error);
      }
    }
  }

  void read_output_settings(const fl::OutputVariable& v, const DraftOutput& out) {
    const fl::Defuzzifier* defuzzifier = v.getDefuzzifier();
    const std::string name = defuzzifier ? defuzzifier->className() : "none";
    // The weighted average of singletons is what the model computes, so that case is silent. This
    // method must run after the output's terms are read, since only then is singletons final.
    if (out.singletons && name != "WeightedAverage")
      change(out.item, ChangeKind::semantics,
             "defuzzifier " + name + " imported as the weighted average of the singletons");
    if (!out.singletons) {
      change(out.item, ChangeKind::semantics,
             "defuzzifier " + name + " imported as the weighted average of the terms' centroids");
      // Reported here only for outputs that had terms with an area. For pure singletons the
      // aggregation matters only when several rules share one, which report_shared_singletons
      // handles after the rules are read.
      if (!is(v.getAggregation(), "Maximum"))
        change(out.item, ChangeKind::semantics,
               "aggregation " + v.getAggregation()->className() + " imported as maximum");
    }
    // fuzzylite uses NaN for "no default value", so any other value, zero included, is reported as
    // dropped.
    if (!std::isnan(v.getDefaultValue()))
      change(out.item, ChangeKind::semantics,
             "default value " + report_number(v.getDefaultValue()) +
                 " dropped: when no rule fires there is no output");
    if (v.isLockPreviousValue())
      change(out.item, ChangeKind::semantics,
             "keeping the previous value dropped: when no rule fires there is no output");
  }

  void read_outputs() {
    for (std::size_t o = 0; o < engine_.numberOfOutputVariables(); ++o) {
      const fl::OutputVariable& v = *engine_.getOutputVariable(o);
      DraftOutput& out = outputs_.emplace_back();
      out.name = v.getName();
      out.item = variable_item("output", static_cast<int>(o), out.name);
      read_range(v, out.item, &out.min, &out.max);
      for (std::size_t m = 0; m < v.numberOfTerms(); ++m) {
        const fl::Term& term = *v.getTerm(m);
        const std::string item = term_item(out.item, term.getName());
        out.term_names.push_back(term.getName());
        if (const auto* constant = dynamic_cast<const fl::Constant*>(&term)) {
          if (!std::isfinite(constant->getValue()))
            throw Refusal{item + ": the value " + report_number(constant->getValue()) +
                          " is not finite"};
          out.positions.push_back(constant->getValue());
          continue;
        }
        // The value of these terms depends on the inputs, so no single position could stand for
        // them, and the import is refused rather than approximated.
        if (dynamic_cast<const fl::Linear*>(&term) || dynamic_cast<const fl::Function*>(&term))
          throw Refusal{item + ": " + term.className() +
                        " outputs (first-order or other non-constant Sugeno) cannot be singletons"};
        // One such term is enough to treat the whole output as a non-singleton one in later
        // reports, even if its other terms are constants.
        out.singletons = false;
        const std::optional<double> at = centroid(grade_of(term), out.min, out.max);
        // Without a centroid the singleton goes to the middle of the range, for example 5 on a
        // range of 0 to 10. A position is needed in either case to keep the term indices aligned.
        out.positions.push_back(at.value_or((out.min + out.max) / 2));
        change(item, ChangeKind::approximated,
               at ? term.className() + " as a singleton at its centroid " + report_number(*at)
                  : term.className() + " has no area on the range: a singleton at its middle");
      }
      read_output_settings(v, out);
    }
  }

  // Compares pointers, not names. An output variable used in an antecedent gives -1 even if an
  // input has the same name, which is how chained designs are detected.
  int input_index(const fl::Variable* v) const {
    for (std::size_t i = 0; i < engine_.numberOfInputVariables(); ++i)
      if (engine_.getInputVariable(i) == v) return static_cast<int>(i);
    return -1;
  }

  static int term_index(const fl::Variable& v, const fl::Term* term) {
    for (std::size_t m = 0; m < v.numberOfTerms(); ++m)
      if (v.getTerm(m) == term) return static_cast<int>(m);
    return -1;
  }

  // The antecedent as an `or` of `and`s, refused beyond the rule limit.
  std::vector<Conjunction> disjunctive_form(const fl::Expression* e, int rule) {
    // Works bottom up over the expression tree: a proposition becomes one conjunction of one
    // literal, or joins the two lists, and and multiplies them. Hedges are only collected here;
    // expand resolves them later.
    if (e == nullptr) throw Refusal{rule_item(rule) + ": it has no antecedent"};
    if (e->type() == fl::Expression::Proposition) {
      const auto* p = static_cast<const fl::Proposition*>(e);
      const int input = input_index(p->variable);
      if (input < 0)
        throw Refusal{rule_item(rule) + ": its antecedent names " +
                      quoted(p->variable ? p->variable->getName() : "nothing") +
                      ", which is not an input (chained designs cannot be imported)"};
      // The term is -1 when only hedges were given, as in "x is any". With neither term nor hedge
      // the proposition says nothing and is refused, so a literal without hedges always has a
      // valid term.
      Literal literal{input, p->term ? term_index(*p->variable, p->term) : -1, {}};
      for (const fl::Hedge* h : p->hedges) literal.hedges.push_back(h);
      if (literal.term < 0 && literal.hedges.empty())
        throw Refusal{rule_item(rule) + ": a proposition without a term"};
      return {{literal}};
    }
    const auto* op = static_cast<const fl::Operator*>(e);
    std::vector<Conjunction> left = disjunctive_form(op->left, rule);
    std::vector<Conjunction> right = disjunctive_form(op->right, rule);
    if (op->name == fl::Rule::orKeyword()) {
      // Noted so that the block's operators are reported only if its rules really use them; a
      // differing disjunction is harmless where no rule contains or.
      used_or_ = true;
      left.insert(left.end(), right.begin(), right.end());
      if (left.size() > kMaxRules) throw too_many_rules();
      return left;
    }
    used_and_ = true;
    // Checked before the product is built, so nested parentheses cannot grow the lists far beyond
    // the rule limit.
    if (left.size() * right.size() > kMaxRules) throw too_many_rules();
    std::vector<Conjunction> product;
    // Distributes and over or: (a or b) and (c or d) has two conjunctions on each side and becomes
    // four, a c, a d, b c and b d.
    for (const Conjunction& a : left)
      for (const Conjunction& b : right) {
        Conjunction both = a;
        both.insert(both.end(), b.begin(), b.end());
        product.push_back(std::move(both));
      }
    return product;
  }

  static Refusal too_many_rules() {
    return Refusal{"more than 200 rules after expanding or, not and parentheses"};
  }

  // The index of a term added to input `in`, reusing an equal one.
  int add_term(DraftInput& in, const std::string& key, const std::string& name, const Trapezoid& p,
               const std::string& what, std::optional<double> error) {
    // The key says what the term stands for, so a second rule with the same hedged or negated term
    // gets the same index instead of a copy that would use up the term limit.
    if (const auto it = in.derived.find(key); it != in.derived.end()) return it->second;
    // An equal shape may also be one of the design's own terms. On a range of 0 to 100, "not cold"
    // with cold at 0, 0, 20, 40 gives 20, 40, 100, 100; if hot already has these points, its index
    // is reused and nothing is reported.
    for (std::size_t m = 0; m < in.terms.size(); ++m)
      if (in.terms[m] == p) return in.derived[key] = static_cast<int>(m);
    in.terms.push_back(p);
    in.term_names.push_back(name);
    const int index = static_cast<int>(in.terms.size() - 1);
    // An error means that the shape was fitted; without one the added term is an exact rewriting
    // and is reported only as an expansion.
    if (error)
      change(term_item(in.item, name), ChangeKind::approximated,
             "added for " + quoted(what) +
                 ": the hedged shape fitted by a trapezoid, largest membership error " +
                 report_number(*error),
             error);
    else
      change(term_item(in.item, name), ChangeKind::expanded, "added for " + quoted(what));
    return in.derived[key] = index;
  }

  // not T on the range is the shoulder left of T's rising edge and the one
  // right of its falling edge; either may lie outside the range.
  Alternatives negate(DraftInput& in, int term) {
    // Shape and name are copied because add_term appends to the same vectors, which may move their
    // elements.
    const Trapezoid p = in.terms[term];
    const std::string base = in.term_names[term], what = "not " + base;
    // A side exists only if the plateau ends inside the range on that side. If T is fully true
    // over the whole range, both are false, the result has no terms, and a rule that needs "not T"
    // is left out.
    const bool left = p[1] > in.min, right = p[2] < in.max;
    Alternatives result;
    // Taking the outer of range limit and foot keeps the four points in order when an edge starts
    // outside the range. With a range from 0 and a foot at -10, the left shoulder starts at -10.
    const double low = std::min(in.min, p[0]), high = std::max(in.max, p[3]);
    const std::string suffix_left = left && right ? "_lo" : "",
                      suffix_right = left && right ? "_hi" : "";
    // For warm at 20, 40, 60, 80 on 0 to 100 this adds not_warm_lo at 0, 0, 20, 40, and the next
    // step adds not_warm_hi at 60, 80, 100, 100. A rule with "not warm" then becomes two rules,
    // one per shoulder.
    if (left)
      result.terms.push_back(add_term(in, "not|" + std::to_string(term) + "|lo",
                                      "not_" + base + suffix_left, {low, low, p[0], p[1]}, what,
                                      std::nullopt));
    if (right)
      result.terms.push_back(add_term(in, "not|" + std::to_string(term) + "|hi",
                                      "not_" + base + suffix_right, {p[2], p[3], high, high}, what,
                                      std::nullopt));
    return result;
  }

  Alternatives resolve(const Literal& lit) {
    DraftInput& in = inputs_[lit.input];
    if (lit.hedges.empty()) return {false, {lit.term}};
    // "any" holds for every input value, so the literal places no condition on the rule, whether
    // or not a term is given.
    if (lit.hedges.size() == 1 && lit.hedges[0]->name() == "any") return {true, {}};
    if (lit.term < 0) return {};  // "not any" and the like: never true
    if (lit.hedges.size() == 1 && lit.hedges[0]->name() == "not") return negate(in, lit.term);
    // For the hedge very on term 1 named hot, the key becomes "very|1", the term name "very_hot"
    // and the report text "very hot". The index in the key keeps terms with equal names apart.
    std::string key, name, what;
    for (const fl::Hedge* h : lit.hedges) {
      key += h->name() + "|";
      name += h->name() + "_";
      what += h->name() + " ";
    }
    key += std::to_string(lit.term);
    name += in.term_names[lit.term];
    what += in.term_names[lit.term];
    // add_term would find the key as well, but looking here first saves repeating the fit.
    if (const auto it = in.derived.find(key); it != in.derived.end()) return {false, {it->second}};
    // Starts from the engine's term and not from its drafted trapezoid, so the error of an earlier
    // fit does not add to this one.
    const fl::Term& term = *engine_.getInputVariable(lit.input)->getTerm(lit.term);
    const auto hedges = lit.hedges;
    auto grade = [&term, hedges](double x) {
      double g = grade_of(term)(x);
      // The hedge next to the term acts first. For "not very hot" at a grade of 0.5, very gives
      // 0.25 and not then gives 0.75; the other order would give 0.25.
      for (auto h = hedges.rbegin(); h != hedges.rend(); ++h) g = (*h)->hedge(g);
      return g;
    };
    const TrapezoidFit fit = fit_trapezoid(grade, in.min, in.max);
    return {false, {add_term(in, key, name, fit.points, what, fit.max_error)}};
  }

  // Every rule a conjunction expands to, once its literals are resolved.
  void expand(const Conjunction& conjunction, const std::vector<std::pair<int, int>>& consequents,
              std::vector<DraftRule>& out) {
    // Starts with one empty conjunction, which each literal multiplies by its alternatives: two
    // literals with two shoulders each give four rules. If every literal is always true, one rule
    // without antecedents remains.
    std::vector<std::vector<std::pair<int, int>>> partial(1);
    for (const Literal& lit : conjunction) {
      const Alternatives alt = resolve(lit);
      if (alt.always) continue;
      std::vector<std::vector<std::pair<int, int>>> next;
      // A literal that is never true has no terms, so next stays empty and the whole conjunction
      // disappears, as a minimum with zero would never fire.
      for (const auto& ants : partial)
        for (const int term : alt.terms) {
          auto more = ants;
          // Repeating a term adds nothing, since the minimum of a grade with itself is that grade,
          // and dropping it saves room under the antecedent limit.
          if (std::find(more.begin(), more.end(), std::pair{lit.input, term}) == more.end())
            more.emplace_back(lit.input, term);
          next.push_back(std::move(more));
        }
      partial = std::move(next);
      // Counts this conjunction, those already expanded from the same rule and all earlier rules,
      // so the import stops as soon as the total passes the limit.
      if (partial.size() + out.size() + rules_.size() > kMaxRules) throw too_many_rules();
    }
    for (auto& ants : partial) out.push_back({std::move(ants), consequents});
  }

  std::vector<std::pair<int, int>> read_consequents(const fl::Rule& rule, int number) {
    std::vector<std::pair<int, int>> cons;
    bool hedged = false;
    for (const fl::Proposition* p : rule.getConsequent()->conclusions()) {
      int o = -1;
      for (std::size_t k = 0; k < engine_.numberOfOutputVariables(); ++k)
        if (engine_.getOutputVariable(k) == p->variable) o = static_cast<int>(k);
      const int m = o < 0 || !p->term ? -1 : term_index(*p->variable, p->term);
      if (m < 0) throw Refusal{rule_item(number) + ": a conclusion names no output term"};
      hedged = hedged || !p->hedges.empty();
      if (std::find(cons.begin(), cons.end(), std::pair{o, m}) == cons.end())
        cons.emplace_back(o, m);
      // Kept under the rule's number in the design and in a set, so a rule that names a singleton
      // twice, or expands to several rules, counts once.
      named_by_[{o, m}].insert(number);
    }
    if (hedged)
      change(rule_item(number), ChangeKind::semantics, "hedges of its conclusions dropped");
    return cons;
  }

  // Has to run after the rules of the block, which set the two flags. An absent operator is not
  // reported.
  void read_block_operators(const fl::RuleBlock& block, int index) {
    const std::string item = "rule block " + std::to_string(index + 1);
    if (used_and_ && !is(block.getConjunction(), "Minimum"))
      change(item, ChangeKind::semantics,
             "conjunction " + block.getConjunction()->className() + " imported as minimum");
    if (used_or_ && !is(block.getDisjunction(), "Maximum"))
      change(item, ChangeKind::semantics,
             "disjunction " + block.getDisjunction()->className() + " imported as maximum");
    // Implication shapes the area of an output term, so it is reported only if some output had
    // terms that are not constants.
    const bool mamdani = std::any_of(outputs_.begin(), outputs_.end(),
                                     [](const DraftOutput& o) { return !o.singletons; });
    if (mamdani && !is(block.getImplication(), "Minimum"))
      change(item, ChangeKind::semantics,
             "implication " + block.getImplication()->className() + " imported as minimum");
    if (block.getActivation() && block.getActivation()->className() != "General")
      change(item, ChangeKind::semantics,
             "activation " + block.getActivation()->className() + " imported as every rule firing");
  }

  void read_rules() {
    int number = 0;
    for (std::size_t b = 0; b < engine_.numberOfRuleBlocks(); ++b) {
      const fl::RuleBlock& block = *engine_.getRuleBlock(b);
      // Rules of a disabled block take no number, while a disabled rule in an enabled block does.
      // Reports and refusals use the resulting count.
      if (!block.isEnabled()) continue;
      used_and_ = used_or_ = false;
      for (const fl::Rule* rule : block.rules()) {
        ++number;
        // Tested before the enabled flag, so even a disabled rule that failed to load refuses the
        // design.
        if (!rule->isLoaded() || !rule->getAntecedent() || !rule->getConsequent())
          throw Refusal{rule_item(number) + ": fuzzylite could not load it"};
        if (!rule->isEnabled()) continue;
        if (rule->getWeight() != 1.0)
          change(rule_item(number), ChangeKind::semantics,
                 "weight " + report_number(rule->getWeight()) + " dropped");
        const auto conjunctions = disjunctive_form(rule->getAntecedent()->getExpression(), number);
        // Read once per design rule; every rule it expands to gets the same consequents.
        const auto consequents = read_consequents(*rule, number);
        std::vector<DraftRule> expanded;
        for (const Conjunction& c : conjunctions) expand(c, consequents, expanded);
        if (expanded.size() != 1)
          change(rule_item(number), ChangeKind::expanded,
                 expanded.empty() ? "never fires on the input ranges: left out"
                                  : "written as " + std::to_string(expanded.size()) + " rules");
        rules_.insert(rules_.end(), expanded.begin(), expanded.end());
      }
      read_block_operators(block, static_cast<int>(b));
    }
    report_shared_singletons();
  }

  // Under an aggregation other than maximum the design adds (or otherwise
  // combines) the strengths of the rules that conclude one singleton; the
  // model keeps the strongest.
  void report_shared_singletons() {
    for (const auto& [singleton, rules] : named_by_) {
      const auto [o, m] = singleton;
      const fl::OutputVariable& v = *engine_.getOutputVariable(o);
      // Skips singletons with one rule, outputs whose aggregation read_output_settings already
      // covered, and maximum, which is what the model does anyway.
      if (rules.size() < 2 || !outputs_[o].singletons || is_named(v.getAggregation(), "Maximum"))
        continue;
      std::string detail = "concluded by rules ";
      for (const int r : rules) {
        if (r != *rules.begin()) detail += ", ";
        detail += std::to_string(r);
      }
      detail += " under aggregation ";
      detail += v.getAggregation() ? v.getAggregation()->className() : "none";
      detail += ": imported as the largest of their strengths";
      change(term_item(outputs_[o].item, outputs_[o].term_names[m]), ChangeKind::semantics, detail);
    }
  }

  // Our exporters note the rules as the knowledge base groups them; when
  // those mean exactly what the file's rules mean, they are taken instead.
  void apply_note_rules() {
    if (notes_.rules.empty()) return;
    using Pair = std::pair<std::vector<std::pair<int, int>>, std::pair<int, int>>;
    // Splits each rule into one entry per consequent with sorted antecedents, so order, grouping
    // and repeats do not count. A noted rule with two consequents equals two rules in the file
    // with the same antecedents and one consequent each.
    auto pairs = [](const std::vector<DraftRule>& rules) {
      std::set<Pair> set;
      for (const DraftRule& r : rules) {
        auto ants = r.antecedents;
        std::sort(ants.begin(), ants.end());
        for (const auto& c : r.consequents) set.insert({ants, c});
      }
      return set;
    };
    std::vector<DraftRule> noted;
    for (const NoteRule& n : notes_.rules) {
      // One index beyond the drafted terms discards all noted rules, not just the rule it is in,
      // and leaves the file's rules in place.
      for (const auto& [i, m] : n.antecedents)
        if (i >= static_cast<int>(inputs_.size()) || m >= static_cast<int>(inputs_[i].terms.size()))
          return;
      for (const auto& [o, m] : n.consequents)
        if (o >= static_cast<int>(outputs_.size()) ||
            m >= static_cast<int>(outputs_[o].positions.size()))
          return;
      noted.push_back({n.antecedents, n.consequents});
    }
    // If the rules were edited after the export, the sets differ and the file's rules win over the
    // notes.
    if (pairs(noted) != pairs(rules_)) return;
    rules_ = std::move(noted);
    // The expanded rules these entries describe have just been replaced. Entries about terms added
    // to an input begin with the input's item and stay.
    std::erase_if(report_.changes, [](const ConversionChange& c) {
      return c.kind == ChangeKind::expanded && c.item.starts_with("rule ");
    });
  }

  // Counts what will really be stored: input terms include those added for hedges and negations,
  // and rule numbers here refer to the expanded list, not to the design's numbering. It must pass
  // before store fills the per-rule and per-term slots.
  void check_limits() const {
    for (const DraftInput& in : inputs_)
      if (in.terms.size() > kMaxInputMfs)
        throw Refusal{in.item + ": more than 8 terms (" + std::to_string(in.terms.size()) +
                      ", counting those that hedges and not add)"};
    for (const DraftOutput& out : outputs_)
      if (out.positions.size() > kMaxOutputMfs)
        throw Refusal{out.item + ": more than 8 terms (" + std::to_string(out.positions.size()) +
                      ")"};
    if (rules_.size() > kMaxRules) throw too_many_rules();
    for (std::size_t r = 0; r < rules_.size(); ++r) {
      if (rules_[r].antecedents.size() > kMaxRuleTerms)
        throw Refusal{"rule " + std::to_string(r + 1) +
                      " after expansion: more than 8 antecedent terms"};
      if (rules_[r].consequents.size() > kMaxRuleTerms)
        throw Refusal{"rule " + std::to_string(r + 1) + ": more than 8 consequent terms"};
    }
  }

  // Blanks and bytes the files cannot keep become '_', names are cut to
  // 39 characters, and a name already taken in its scope gets a suffix.
  std::string clean(const std::string& name, const std::string& fallback,
                    std::set<std::string>& taken) const {
    std::string s;
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      s += (u > 0x20 && u != 0x7F) ? c : '_';
    }
    if (s.empty()) s = fallback;
    s = s.substr(0, kMaxTextLength);
    std::string unique = s;
    // The base is shortened to make room for the suffix, so the result never exceeds the limit. A
    // second "temp" becomes "temp_2", and a repeated name of 39 characters keeps its first 37
    // before "_2".
    for (int n = 2; taken.count(unique); ++n) {
      const std::string suffix = "_" + std::to_string(n);
      unique = s.substr(0, kMaxTextLength - suffix.size()) + suffix;
    }
    taken.insert(unique);
    return unique;
  }

  void rename(std::string& name, const std::string& item, const std::string& fallback,
              std::set<std::string>& taken, const std::string* noted) {
    // A name noted by our exporter is the knowledge base's own: kept as it
    // is, even where the knowledge base had it twice.
    if (noted && noted->size() <= kMaxTextLength &&
        std::none_of(noted->begin(), noted->end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; })) {
      name = *noted;
      taken.insert(name);
      return;
    }
    // A noted name that is too long or holds blanks is cleaned like any other. The report compares
    // against the wanted name, so taking over a noted name unchanged is not listed as a renaming.
    const std::string wanted = noted ? *noted : name;
    const std::string cleaned = clean(wanted, fallback, taken);
    if (cleaned != wanted) change(item, ChangeKind::renamed, "renamed " + quoted(cleaned));
    name = cleaned;
  }

  void name_everything() {
    // Inputs and outputs share one scope, with inputs named first, so in a clash the output gets
    // the suffix. Terms only have to differ within their own variable.
    std::set<std::string> variables;
    auto name_terms = [&](const char* kind, int v, std::vector<std::string>& names,
                          const std::string& item) {
      std::set<std::string> taken;
      for (std::size_t m = 0; m < names.size(); ++m)
        rename(names[m], term_item(item, names[m]), "mf" + std::to_string(m + 1), taken,
               notes_.text(note_key(kind, v + 1, static_cast<int>(m) + 1, "name")));
    };
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      DraftInput& in = inputs_[i];
      rename(in.name, in.item, "in" + std::to_string(i + 1), variables,
             notes_.text(note_key("input", static_cast<int>(i) + 1, "name")));
      name_terms("input", static_cast<int>(i), in.term_names, in.item);
    }
    for (std::size_t o = 0; o < outputs_.size(); ++o) {
      DraftOutput& out = outputs_[o];
      rename(out.name, out.item, "out" + std::to_string(o + 1), variables,
             notes_.text(note_key("output", static_cast<int>(o) + 1, "name")));
      name_terms("output", static_cast<int>(o), out.term_names, out.item);
    }
  }

  // The smallest power of ten that makes every value whole within 16 bits
  // (the noted SCALE first, so a round trip keeps it); else the largest
  // that fits, values rounded.
  int choose_scale(const std::vector<double>& values) {
    // The limit is symmetric, so -32768 is not used although 16 bits could hold it.
    auto fits = [&](double scale) {
      return std::all_of(values.begin(), values.end(),
                         [&](double v) { return std::abs(std::round(v * scale)) <= 32767; });
    };
    auto whole = [&](double scale) {
      return std::all_of(values.begin(), values.end(), [&](double v) {
        return std::abs(v * scale - std::round(v * scale)) <= kWholeTolerance;
      });
    };
    // The noted scale has to pass the same two tests, as the values may have been edited since the
    // export.
    if (notes_.scale && fits(*notes_.scale) && whole(*notes_.scale)) return *notes_.scale;
    int largest = 0;
    // Values 0, 12.5 and 100 stop at scale 10, where 12.5 becomes 125. With 0.125 and 100 nothing
    // is whole up to 100, and 1000 would turn 100 into 100000, so 100 is kept and 0.125 is stored
    // as 13, an error of 0.005.
    for (int k = 0, scale = 1; k <= kLargestScalePower; ++k, scale *= 10) {
      if (!fits(scale)) break;
      if (whole(scale)) return scale;
      largest = scale;
    }
    // Stays 0 only if the values do not fit even at scale 1.
    if (largest == 0) throw Refusal{"values beyond -32767 .. 32767 do not fit 16 bits"};
    double worst = 0;
    for (const double v : values)
      worst = std::max(worst, std::abs(std::round(v * largest) / largest - v));
    change("knowledge base", ChangeKind::rounded,
           "no power of ten makes every value whole within 16 bits: SCALE " +
               std::to_string(largest) +
               ", values rounded to whole stored units, largest rounding " + report_number(worst),
           worst);
    return largest;
  }

  // Units come only from our notes; blanks and control bytes in them
  // (an edited file) become '_', as the knowledge base files need.
  std::string noted_units(const char* kind, int v) const {
    const std::string* units = notes_.text(note_key(kind, v + 1, "units"));
    if (!units) return kPlaceholderName;
    std::string s = units->substr(0, kMaxTextLength);
    for (char& c : s)
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) c = '_';
    return s;
  }

  void store(KnowledgeBase& target) {
    // Gathers every range limit, trapezoid point and singleton that is stored below, because one
    // scale has to suit them all. A value left out here could overflow in the 16-bit cast.
    std::vector<double> values;
    for (const DraftInput& in : inputs_) {
      values.push_back(in.min);
      values.push_back(in.max);
      for (const Trapezoid& p : in.terms) values.insert(values.end(), p.begin(), p.end());
    }
    for (const DraftOutput& out : outputs_) {
      values.push_back(out.min);
      values.push_back(out.max);
      values.insert(values.end(), out.positions.begin(), out.positions.end());
    }
    const int scale = choose_scale(values);
    report_.scale = scale;
    auto stored = [scale](double v) { return static_cast<std::int16_t>(std::round(v * scale)); };
    // Filled as a local copy, since the range checks below can still refuse the design halfway
    // through.
    KnowledgeBase kb;
    kb.SCALE = static_cast<std::int16_t>(scale);
    kb.num_inputs = static_cast<std::int16_t>(inputs_.size());
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      const DraftInput& in = inputs_[i];
      // Two different limits can round to the same integer: a range of 0 to 0.00001 becomes 0 to 0
      // even at scale 10000.
      if (stored(in.min) >= stored(in.max))
        throw Refusal{in.item + ": the range is narrower than one stored unit"};
      kb.set_input_name(i, in.name);
      kb.set_input_units(i, noted_units("input", static_cast<int>(i)));
      kb.set_input_min(i, stored(in.min));
      kb.set_input_max(i, stored(in.max));
      kb.num_input_mfs[i] = static_cast<std::int16_t>(in.terms.size());
      kb.max_input_mfs = std::max(kb.max_input_mfs, kb.num_input_mfs[i]);
      for (std::size_t m = 0; m < in.terms.size(); ++m) {
        kb.set_input_mf_name(i, m, in.term_names[m]);
        for (int k = 0; k < kInputMfPoints; ++k)
          kb.set_input_mf_point(i, m, k, stored(in.terms[m][k]));
      }
    }
    kb.num_outputs = static_cast<std::int16_t>(outputs_.size());
    for (std::size_t o = 0; o < outputs_.size(); ++o) {
      const DraftOutput& out = outputs_[o];
      if (stored(out.min) >= stored(out.max))
        throw Refusal{out.item + ": the range is narrower than one stored unit"};
      kb.set_output_name(o, out.name);
      kb.set_output_units(o, noted_units("output", static_cast<int>(o)));
      kb.set_output_min(o, stored(out.min));
      kb.set_output_max(o, stored(out.max));
      kb.num_output_mfs[o] = static_cast<std::int16_t>(out.positions.size());
      kb.max_output_mfs = std::max(kb.max_output_mfs, kb.num_output_mfs[o]);
      for (std::size_t m = 0; m < out.positions.size(); ++m) {
        kb.set_output_mf_name(o, m, out.term_names[m]);
        // A singleton needs only its position, so only point 0 is set.
        kb.set_output_mf_point(o, m, 0, stored(out.positions[m]));
      }
    }
    kb.num_rules = static_cast<std::int16_t>(rules_.size());
    for (std::size_t r = 0; r < rules_.size(); ++r) {
      kb.num_rule_ants[r] = static_cast<std::int16_t>(rules_[r].antecedents.size());
      kb.num_rule_cons[r] = static_cast<std::int16_t>(rules_[r].consequents.size());
      for (std::size_t j = 0; j < rules_[r].antecedents.size(); ++j)
        kb.set_rule_ant(
            r, j, antecedent_code(rules_[r].antecedents[j].first, rules_[r].antecedents[j].second));
      for (std::size_t j = 0; j < rules_[r].consequents.size(); ++j)
        kb.set_rule_con(
            r, j, consequent_code(rules_[r].consequents[j].first, rules_[r].consequents[j].second));
    }
    rescale_knowledge_base(kb);
    // The assignment replaces the whole object, so the caller's modified flag is carried over
    // first; importing does not change it.
    kb.modified = target.modified;
    target = kb;
  }

  const fl::Engine& engine_;
  const DesignNotes& notes_;
  ConversionReport report_;
  std::vector<DraftInput> inputs_;
  std::vector<DraftOutput> outputs_;
  std::vector<DraftRule> rules_;
  std::map<std::pair<int, int>, std::set<int>> named_by_;  // singleton -> rules naming it
  // These describe the block being read; read_rules clears them at the start of each enabled
  // block.
  bool used_and_ = false, used_or_ = false;
};

}  // namespace

// The text must be the one the engine was parsed from, because the notes are read from it and not
// from the engine. On failure the partial report is lost and only the reason is returned. Refusal
// is not a std::exception and needs its own handler; other exceptions are reported as coming from
// fuzzylite.
ImportResult import_engine(const fl::Engine& engine, DesignFormat format, std::string_view text,
                           KnowledgeBase& kb) {
  ImportResult result;
  const DesignNotes notes = read_design_notes(text);
  try {
    result.report = Converter(engine, format, notes).run(kb);
    result.ok = true;
  } catch (const Refusal& refusal) {
    result.reason = refusal.reason;
  } catch (const std::exception& e) {
    result.reason = "fuzzylite: " + printable(e.what());
  }
  return result;
}

// Detects the format, parses, then converts. A failure in the first two steps returns before the
// knowledge base is touched, and the engine lives only for the duration of this call.
ImportResult import_design_text(std::string_view text, KnowledgeBase& kb) {
  ImportResult result;
  const std::optional<DesignFormat> format = detect_design_format(text);
  if (!format) {
    result.reason = "not a FIS, FCL or FLL design";
    return result;
  }
  std::unique_ptr<fl::Engine> engine = parse_design(text, *format, &result.reason);
  if (!engine) return result;
  return import_engine(*engine, *format, text, kb);
}

// A file that cannot be read ends here with the reader's reason, before any format detection.
ImportResult import_design_file(const std::string& path, KnowledgeBase& kb) {
  ImportResult result;
  std::string text;
  if (!read_design_file(path, &text, &result.reason)) return result;
  return import_design_text(text, kb);
}

}  // namespace nevra
