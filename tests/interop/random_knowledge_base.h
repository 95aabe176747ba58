// Random knowledge bases for the round-trip and semantics tests: any
// counts within the limits, ordered points (vertical edges and triangles
// included), names with characters the formats' identifiers cannot hold,
// rules that share singletons and have several consequents.
#pragma once

#include <algorithm>
#include <random>
#include <string>

#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"

namespace nevra {

// Draws everything from the caller's generator and advances it, so successive calls give different
// knowledge bases and one seed repeats the whole series. An added, removed or moved draw changes
// all that follow it.
inline KnowledgeBase random_knowledge_base(std::mt19937& rng) {
  // Both ends are included, hence the "- 1" wherever a count becomes an index.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* names[] = {"temp", "if", "a(b)", "x-1", "very", "3rd", "Ü", "temp", "_", "Set.Point"};
  // Every third index, from 0, gets a "~" suffix. Names may repeat within one knowledge base, as
  // nothing here makes them unique.
  auto name = [&](int k) { return std::string(names[pick(0, 9)]) + (k % 3 ? "" : "~"); };
  const int scales[] = {1, 10, 100, 3};
  KnowledgeBase kb;
  // A scale of 3 gives crisp values such as 1/3 that have no finite decimal form.
  kb.SCALE = static_cast<std::int16_t>(scales[pick(0, 3)]);
  kb.num_inputs = static_cast<std::int16_t>(pick(1, kMaxInputs));
  for (int i = 0; i < kb.num_inputs; ++i) {
    kb.set_input_name(i, name(i));
    kb.set_input_units(i, i % 2 ? "degC" : "~");
    // The width is at least 10, so no range is empty, and the largest maximum, 1000 + 3000, fits
    // in 16 bits.
    const int min = pick(-2000, 1000), max = min + pick(10, 3000);
    kb.set_input_min(i, static_cast<std::int16_t>(min));
    kb.set_input_max(i, static_cast<std::int16_t>(max));
    kb.num_input_mfs[i] = static_cast<std::int16_t>(pick(1, kMaxInputMfs));
    kb.max_input_mfs = std::max(kb.max_input_mfs, kb.num_input_mfs[i]);
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      kb.set_input_mf_name(i, m, name(m));
      int p[4];
      for (int& v : p) v = pick(min, max);
      // Sorted points give P1 <= P2 <= P3 <= P4, and each collapse below keeps that order.
      std::sort(p, p + 4);
      if (pick(0, 3) == 0) p[1] = p[0];  // vertical edges and triangles
      if (pick(0, 3) == 0) p[3] = p[2];
      // Comes after P4 may have taken the old P3: 0,10,20,40 becomes 0,10,20,20 and then the
      // triangle 0,10,10,20.
      if (pick(0, 3) == 0) p[2] = p[1];
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, static_cast<std::int16_t>(p[k]));
    }
  }
  kb.num_outputs = static_cast<std::int16_t>(pick(1, kMaxOutputs));
  for (int o = 0; o < kb.num_outputs; ++o) {
    kb.set_output_name(o, name(o + 4));
    kb.set_output_units(o, "V");
    const int min = pick(-1000, 1000), max = min + pick(10, 3000);
    kb.set_output_min(o, static_cast<std::int16_t>(min));
    kb.set_output_max(o, static_cast<std::int16_t>(max));
    kb.num_output_mfs[o] = static_cast<std::int16_t>(pick(1, kMaxOutputMfs));
    kb.max_output_mfs = std::max(kb.max_output_mfs, kb.num_output_mfs[o]);
    for (int m = 0; m < kb.num_output_mfs[o]; ++m) {
      kb.set_output_mf_name(o, m, name(m));
      kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(pick(min, max)));
    }
  }
  kb.num_rules = static_cast<std::int16_t>(pick(1, 40));
  for (int r = 0; r < kb.num_rules; ++r) {
    // Distinct inputs per rule, as the rule editor makes them.
    std::vector<int> inputs(kb.num_inputs);
    for (int i = 0; i < kb.num_inputs; ++i) inputs[i] = i;
    std::shuffle(inputs.begin(), inputs.end(), rng);
    // Taking the first entries of the shuffled list keeps the inputs distinct. There is at least
    // one antecedent and never more than there are inputs.
    kb.num_rule_ants[r] = static_cast<std::int16_t>(pick(1, std::min<int>(3, kb.num_inputs)));
    for (int j = 0; j < kb.num_rule_ants[r]; ++j)
      kb.set_rule_ant(r, j, antecedent_code(inputs[j], pick(0, kb.num_input_mfs[inputs[j]] - 1)));
    std::vector<int> outputs(kb.num_outputs);
    for (int o = 0; o < kb.num_outputs; ++o) outputs[o] = o;
    std::shuffle(outputs.begin(), outputs.end(), rng);
    // A rule may conclude on every output, but on each at most once.
    kb.num_rule_cons[r] = static_cast<std::int16_t>(pick(1, kb.num_outputs));
    for (int j = 0; j < kb.num_rule_cons[r]; ++j)
      kb.set_rule_con(r, j,
                      consequent_code(outputs[j], pick(0, kb.num_output_mfs[outputs[j]] - 1)));
  }
  // Must come last: the scaled values are derived from the counts, ranges and points set above.
  rescale_knowledge_base(kb);
  return kb;
}

}  // namespace nevra
