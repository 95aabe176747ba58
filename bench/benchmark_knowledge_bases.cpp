/*
 * Builds fuzzy knowledge bases for timing: the larger ones are generated from counts and a seed,
 * the small one is the shared two-rule example. Inputs and outputs are filled in first, because
 * the rule step reads their counts from the knowledge base to know what it may draw. One random
 * generator passes through the output and rule steps, so the order of the draws is part of the
 * result: adding or moving one changes the rules that follow, and with them the work being timed.
 */
#include "bench/benchmark_knowledge_bases.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "kb/scaled_domain.h"
#include "support/two_rule_example_kb.h"

namespace nevra {
namespace {

constexpr std::int16_t kInputMax = 1000, kOutputMax = 100;

// "x3" and the like. (Built by appending: GCC 12 at -O3 warns falsely about
// "x" + std::string.)
std::string numbered(char letter, int n) {
  std::string name(1, letter);
  name += std::to_string(n);
  return name;
}

// Overlapping trapezoids over 0..kInputMax, each three spacings wide on either
// side, so that most inputs grade several MFs and long rules still fire. The
// outer ones run vertically into the ends of the range.
void add_inputs(KnowledgeBase& kb, int inputs, int mfs) {
  kb.num_inputs = static_cast<std::int16_t>(inputs);
  kb.max_input_mfs = static_cast<std::int16_t>(mfs);
  // Needs at least two MFs, or this divides by zero. With 8 MFs the step is 142, and MF 3 gets c =
  // 426 and the points 0, 284, 568 and 852.
  const int step = kInputMax / (mfs - 1);
  for (int i = 0; i < inputs; ++i) {
    kb.set_input_name(i, numbered('x', i));
    kb.set_input_max(i, kInputMax);
    kb.num_input_mfs[i] = static_cast<std::int16_t>(mfs);
    for (int m = 0; m < mfs; ++m) {
      const int c = m * step;
      int p[4] = {c - 3 * step, c - step, c + step, c + 3 * step};
      if (m == 0) p[0] = p[1] = 0;
      if (m == mfs - 1) p[2] = p[3] = kInputMax;
      kb.set_input_mf_name(i, m, numbered('m', m));
      for (int k = 0; k < 4; ++k)
        kb.set_input_mf_point(i, m, k,
                              static_cast<std::int16_t>(std::clamp<int>(p[k], 0, kInputMax)));
    }
  }
}

void add_outputs(KnowledgeBase& kb, int outputs, int mfs, std::mt19937& gen) {
  kb.num_outputs = static_cast<std::int16_t>(outputs);
  kb.max_output_mfs = static_cast<std::int16_t>(mfs);
  // The jitter stays below the spacing, so the positions keep rising: 8 MFs lie 14 or 15 apart and
  // shift by at most 6. The last already sits at kOutputMax, which is why the sum is capped.
  std::uniform_int_distribution<int> jitter(0, kOutputMax / (2 * mfs));
  for (int o = 0; o < outputs; ++o) {
    kb.set_output_name(o, numbered('y', o));
    kb.set_output_max(o, kOutputMax);
    kb.num_output_mfs[o] = static_cast<std::int16_t>(mfs);
    for (int m = 0; m < mfs; ++m) {
      const int position = std::min<int>(kOutputMax, m * kOutputMax / (mfs - 1) + jitter(gen));
      kb.set_output_mf_name(o, m, numbered('s', m));
      kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(position));
    }
  }
}

// Rules with antecedents on `min_ants`..`max_ants` distinct inputs and one
// consequent on every output, the MFs drawn at random.
void add_rules(KnowledgeBase& kb, int rules, int min_ants, int max_ants, std::mt19937& gen) {
  kb.num_rules = static_cast<std::int16_t>(rules);
  std::uniform_int_distribution<int> ant_count(min_ants, max_ants);
  // Input 0 and output 0 stand for all, since add_inputs and add_outputs give each the same number
  // of MFs.
  std::uniform_int_distribution<int> mf(0, kb.num_input_mfs[0] - 1);
  std::uniform_int_distribution<int> singleton(0, kb.num_output_mfs[0] - 1);
  int inputs[kMaxInputs];
  std::iota(inputs, inputs + kb.num_inputs, 0);
  for (int r = 0; r < rules; ++r) {
    // The first entries of a shuffled list are distinct, so no rule names an input twice; max_ants
    // must not exceed the number of inputs.
    std::shuffle(inputs, inputs + kb.num_inputs, gen);
    kb.num_rule_ants[r] = static_cast<std::int16_t>(ant_count(gen));
    for (int j = 0; j < kb.num_rule_ants[r]; ++j)
      kb.set_rule_ant(r, j, antecedent_code(inputs[j], mf(gen)));
    kb.num_rule_cons[r] = kb.num_outputs;
    for (int o = 0; o < kb.num_outputs; ++o)
      kb.set_rule_con(r, o, consequent_code(o, singleton(gen)));
  }
}

KnowledgeBase generated_kb(int inputs, int input_mfs, int outputs, int output_mfs, int rules,
                           int min_ants, int max_ants, unsigned seed) {
  std::mt19937 gen(seed);
  KnowledgeBase kb;
  add_inputs(kb, inputs, input_mfs);
  add_outputs(kb, outputs, output_mfs, gen);
  add_rules(kb, rules, min_ants, max_ants, gen);
  rescale_knowledge_base(kb);
  return kb;
}

}  // namespace

KnowledgeBase small_benchmark_kb() { return two_rule_example_kb(); }

KnowledgeBase medium_benchmark_kb() { return generated_kb(4, 5, 2, 5, 50, 2, 4, 1); }

KnowledgeBase maximal_benchmark_kb() { return shaped_benchmark_kb(kMaxRules, kMaxInputs); }

// The seed is fixed and the rule count doesn't affect the draws, so 50 rules begin with the same
// ones as 10 rules of as many antecedents.
KnowledgeBase shaped_benchmark_kb(int rules, int antecedents) {
  return generated_kb(kMaxInputs, kMaxInputMfs, kMaxOutputs, kMaxOutputMfs, rules, antecedents,
                      antecedents, 2);
}

}  // namespace nevra
