/*
 * Rebuilds a knowledge base as a fuzzylite engine and runs it on scaled inputs. Rules are passed
 * as text that refers to variables and terms by generated names such as x0, y0 and m0, so the
 * inputs and outputs must be in the engine before the rules are parsed. Results stay in the
 * engine's output variables until the next evaluation.
 */
#include "interop/fuzzylite_system.h"

#include <string>

namespace nevra {
namespace {

// fuzzylite's WeightedAverage adds up every activation of a term; our engine
// keeps the largest activation of each singleton. This one first combines
// the activations of each term with the output's aggregation (Maximum).
class PerTermWeightedAverage : public fl::WeightedAverage {
 public:
  // Activations are matched by term pointer, so rules that name the same singleton share one slot.
  // With positions 100 and 200, degrees 0.5 and 0.25 on the first and 0.25 on the second give (50
  // + 50) / 0.75 = 133.3; adding up every activation would give 125.
  fl::scalar defuzzify(const fl::Term* term, fl::scalar, fl::scalar) const override {
    const auto* fuzzy_output = dynamic_cast<const fl::Aggregated*>(term);
    const fl::SNorm* aggregation = fuzzy_output->getAggregation();
    const fl::Term* terms[kMaxOutputMfs];
    fl::scalar degrees[kMaxOutputMfs];
    int n = 0;
    for (const fl::Activated& activated : fuzzy_output->terms()) {
      int k = 0;
      while (k < n && terms[k] != activated.getTerm()) ++k;
      if (k == n) {
        terms[n] = activated.getTerm();
        degrees[n++] = activated.getDegree();
      } else {
        degrees[k] = aggregation->compute(degrees[k], activated.getDegree());
      }
    }
    fl::scalar weight_sum = 0, weighted_sum = 0;
    for (int k = 0; k < n; ++k) {
      weight_sum += degrees[k];
      // A Constant returns its position whatever the argument, so this adds strength x position.
      weighted_sum += degrees[k] * terms[k]->membership(degrees[k]);
    }
    return weight_sum > 0 ? weighted_sum / weight_sum : fl::nan;
  }
  PerTermWeightedAverage* clone() const override { return new PerTermWeightedAverage(*this); }
};

// "x3" and the like. (Built by appending: GCC 12 at -O3 warns falsely about
// "x" + std::string.)
std::string numbered(char letter, int n) {
  std::string name(1, letter);
  name += std::to_string(n);
  return name;
}
std::string input_name(int i) { return numbered('x', i); }
std::string output_name(int o) { return numbered('y', o); }
std::string mf_name(int m) { return numbered('m', m); }

// The far end of an edge that climbs by `slope` per scaled unit from `at`;
// a slope of 0 is a vertical edge.
fl::scalar edge_end(std::int16_t at, std::int16_t slope) {
  // Slope 5 from 100 ends at 100 + 51 = 151. The literal 255.0 avoids integer division, which
  // would cut 127.5 to 127 for slope 2.
  return slope == 0 ? at : at + 255.0 / slope;
}

void add_inputs(fl::Engine& engine, const KnowledgeBase& kb) {
  for (int i = 0; i < kb.num_inputs; ++i) {
    auto* input = new fl::InputVariable(input_name(i), 0, 255);
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      const std::int16_t point1 = kb.input_mf_scaled(i, m, 0), slope1 = kb.input_mf_scaled(i, m, 1);
      const std::int16_t point2 = kb.input_mf_scaled(i, m, 2), slope2 = kb.input_mf_scaled(i, m, 3);
      input->addTerm(new fl::Trapezoid(mf_name(m), point1, edge_end(point1, slope1), point2,
                                       edge_end(point2, slope2)));
    }
    engine.addInputVariable(input);
  }
}

void add_outputs(fl::Engine& engine, const KnowledgeBase& kb) {
  for (int o = 0; o < kb.num_outputs; ++o) {
    auto* output = new fl::OutputVariable(output_name(o), 0, 255);
    // With a NaN default and no lock on the previous value, an output that no rule reaches reads
    // NaN instead of keeping an earlier result.
    output->setDefaultValue(fl::nan);
    output->setLockPreviousValue(false);
    output->setAggregation(new fl::Maximum);
    output->setDefuzzifier(new PerTermWeightedAverage);
    for (int m = 0; m < kb.num_output_mfs[o]; ++m)
      output->addTerm(new fl::Constant(mf_name(m), kb.output_mf_scaled(o, m, 0)));
    engine.addOutputVariable(output);
  }
}

// Antecedent code 10 (input 2, term 1) and consequent code 153 (output 1, term 3) become "if x2 is
// m1 then y1 is m3".
std::string rule_text(const KnowledgeBase& kb, int r) {
  std::string text = "if";
  for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
    const int code = kb.rule_ant(r, j);
    text += (j ? " and " : " ") + input_name(term_input(code)) + " is " + mf_name(term_mf(code));
  }
  text += " then";
  for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
    const int code = kb.rule_con(r, j);
    text += (j ? " and " : " ") + output_name(term_output(code)) + " is " + mf_name(term_mf(code));
  }
  return text;
}

}  // namespace

FuzzyliteSystem::FuzzyliteSystem(const KnowledgeBase& kb) : engine_(new fl::Engine("nevra")) {
  add_inputs(*engine_, kb);
  add_outputs(*engine_, kb);
  auto* rules = new fl::RuleBlock("rules");
  rules->setConjunction(new fl::Minimum);
  rules->setDisjunction(new fl::Maximum);
  rules->setImplication(new fl::Minimum);
  rules->setActivation(new fl::General);
  // The engine owns the block from here on; the local pointer stays usable for adding rules.
  engine_->addRuleBlock(rules);
  for (int r = 0; r < kb.num_rules; ++r)
    rules->addRule(fl::Rule::parse(rule_text(kb, r), engine_.get()));
}

// The array carries no length: it must hold a value for every input of the engine.
void FuzzyliteSystem::evaluate(const std::int16_t* scaled_inputs) {
  for (std::size_t i = 0; i < engine_->numberOfInputVariables(); ++i)
    engine_->getInputVariable(i)->setValue(scaled_inputs[i]);
  engine_->process();
}

double FuzzyliteSystem::output(int o) const { return engine_->getOutputVariable(o)->getValue(); }

}  // namespace nevra
