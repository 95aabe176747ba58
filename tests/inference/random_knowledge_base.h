// Random knowledge bases and states for checking the compiled engine and
// its batches against the plain rules.
#pragma once

#include <algorithm>
#include <cstring>
#include <random>

#include "inference/compiled_engine.h"
#include "inference/inference.h"
#include "kb/knowledge_base.h"
#include "kb/scaled_domain.h"

namespace nevra {

inline const char* kernels_name(CompiledEngine::Kernels kernels) {
  switch (kernels) {
    case CompiledEngine::Kernels::kBest:
      return "Best";
    case CompiledEngine::Kernels::kPortable:
      return "Portable";
    case CompiledEngine::Kernels::kSsse3:
      return "Ssse3";
    case CompiledEngine::Kernels::kAvx2:
      return "Avx2";
    case CompiledEngine::Kernels::kAvx512:
      return "Avx512";
  }
  return "Unknown";
}

inline bool same_state(const InferenceState& a, const InferenceState& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Random knowledge bases over the whole space a file can hold: ranges with
// max below min, points outside the range, raw scaled fields with any
// slope, rules naming slots and inputs beyond the counts, terms with stray
// high bits, rules without antecedents or consequents.
class RandomKb {
 public:
  explicit RandomKb(unsigned seed) : gen_(seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool chance(int percent) { return uniform(1, 100) <= percent; }
  std::int16_t any16() { return static_cast<std::int16_t>(uniform(-32768, 32767)); }

  // A scaled point or slope field: extreme values as often as ordinary ones.
  std::int16_t raw_point() {
    return chance(50) ? any16() : static_cast<std::int16_t>(uniform(-20, 280));
  }
  std::int16_t raw_slope() {
    if (chance(15)) return 0;
    return static_cast<std::int16_t>(chance(30) ? uniform(1, 32767) : uniform(1, 300));
  }

  KnowledgeBase make() {
    KnowledgeBase kb;
    // As the editors make them; raw fields the fast path takes (no negative
    // slope, rules on inputs in use); raw fields of any kind.
    const int kind = uniform(0, 3);
    const bool tidy = kind <= 1, fast_shape = kind <= 2;
    kb.num_inputs = static_cast<std::int16_t>(uniform(0, kMaxInputs));
    kb.num_outputs = static_cast<std::int16_t>(uniform(0, kMaxOutputs));
    kb.num_rules = static_cast<std::int16_t>(uniform(0, kMaxRules));
    for (int i = 0; i < kMaxInputs; ++i) {
      kb.num_input_mfs[i] = static_cast<std::int16_t>(uniform(0, kMaxInputMfs));
      const int lo = uniform(-300, 300), hi = tidy ? lo + uniform(1, 600) : uniform(-300, 300);
      kb.set_input_min(i, static_cast<std::int16_t>(lo));
      kb.set_input_max(i, static_cast<std::int16_t>(hi));
      for (int m = 0; m < kMaxInputMfs; ++m) {
        int p[4];
        for (int& v : p) v = uniform(std::min(lo, hi) - 50, std::max(lo, hi) + 50);
        std::sort(p, p + 4);
        for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, static_cast<std::int16_t>(p[k]));
        for (int k = 0; k < 4; ++k) {
          const bool slope = k % 2 == 1;
          const std::int16_t raw = slope ? raw_slope() : raw_point();
          kb.set_input_mf_scaled(i, m, k, kind == 2 ? raw : any16());
        }
      }
    }
    for (int o = 0; o < kMaxOutputs; ++o) {
      kb.num_output_mfs[o] = static_cast<std::int16_t>(uniform(0, kMaxOutputMfs));
      kb.set_output_min(o, static_cast<std::int16_t>(uniform(-100, 0)));
      kb.set_output_max(o, static_cast<std::int16_t>(uniform(1, 100)));
      for (int m = 0; m < kMaxOutputMfs; ++m) {
        kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(uniform(-100, 100)));
        kb.set_output_mf_scaled(o, m, 0, tidy ? 0 : any16());
      }
    }
    for (int r = 0; r < kMaxRules; ++r) {
      kb.num_rule_ants[r] = static_cast<std::int16_t>(uniform(0, kMaxRuleTerms));
      kb.num_rule_cons[r] = static_cast<std::int16_t>(uniform(0, tidy ? 4 : kMaxRuleTerms));
      for (int j = 0; j < kMaxRuleTerms; ++j) {
        const int input = uniform(0, fast_shape ? std::max(0, kb.num_inputs - 1) : 7);
        const int mf = uniform(0, 7);
        const int stray = tidy ? 0 : uniform(0, 3) << 14;
        kb.set_rule_ant(r, j, static_cast<std::int16_t>(antecedent_code(input, mf) | stray));
        kb.set_rule_con(r, j, consequent_code(uniform(0, 3), uniform(0, 7)));
      }
    }
    if (tidy) rescale_knowledge_base(kb);
    return kb;
  }

  // make() cut down to a few inputs, outputs and short rules, mostly on
  // inputs in use: the knowledge bases the engine evaluates rule by rule.
  KnowledgeBase make_small() {
    KnowledgeBase kb = make();
    kb.num_inputs = static_cast<std::int16_t>(uniform(1, 3));
    kb.num_outputs = static_cast<std::int16_t>(uniform(0, 2));
    kb.num_rules = static_cast<std::int16_t>(uniform(0, 6));
    for (int r = 0; r < kb.num_rules; ++r) {
      kb.num_rule_ants[r] = static_cast<std::int16_t>(uniform(0, 3));
      kb.num_rule_cons[r] = static_cast<std::int16_t>(uniform(0, 3));
      for (int j = 0; j < kMaxRuleTerms; ++j) {
        const int input = chance(95) ? uniform(0, kb.num_inputs - 1) : uniform(0, 7);
        const int stray = chance(80) ? 0 : uniform(0, 3) << 14;
        kb.set_rule_ant(r, j,
                        static_cast<std::int16_t>(antecedent_code(input, uniform(0, 7)) | stray));
      }
    }
    return kb;
  }

  // 100 to 200 rules of one or two antecedents on wide membership functions
  // over 8 inputs, each naming a singleton of every output: many rules fire
  // at once, as in the knowledge bases where masked accumulation pays.
  KnowledgeBase make_dense() {
    KnowledgeBase kb;
    kb.num_inputs = kMaxInputs;
    kb.num_outputs = kMaxOutputs;
    kb.num_rules = static_cast<std::int16_t>(uniform(100, kMaxRules));
    for (int i = 0; i < kMaxInputs; ++i) {
      kb.num_input_mfs[i] = kMaxInputMfs;
      kb.set_input_max(i, 100);
      for (int m = 0; m < kMaxInputMfs; ++m) {
        const int centre = uniform(0, 100), half = uniform(0, 60), side = uniform(0, 60);
        const int p[4] = {centre - half - side, centre - half, centre + half, centre + half + side};
        for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, static_cast<std::int16_t>(p[k]));
      }
    }
    for (int o = 0; o < kMaxOutputs; ++o) {
      kb.num_output_mfs[o] = kMaxOutputMfs;
      kb.set_output_max(o, 100);
      for (int m = 0; m < kMaxOutputMfs; ++m)
        kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(uniform(0, 100)));
    }
    for (int r = 0; r < kb.num_rules; ++r) {
      kb.num_rule_ants[r] = static_cast<std::int16_t>(uniform(1, 2));
      for (int j = 0; j < kb.num_rule_ants[r]; ++j)
        kb.set_rule_ant(r, j, antecedent_code(uniform(0, kMaxInputs - 1), uniform(0, 7)));
      kb.num_rule_cons[r] = kMaxOutputs;
      for (int o = 0; o < kMaxOutputs; ++o)
        kb.set_rule_con(r, o, consequent_code(o, uniform(0, 7)));
    }
    rescale_knowledge_base(kb);
    return kb;
  }

  InferenceState state() {
    InferenceState st;
    auto fill = [&](std::int16_t* p, std::size_t n) {
      for (std::size_t k = 0; k < n; ++k) p[k] = chance(50) ? any16() : uniform(-20, 280);
    };
    fill(&st.crisp_inputs[0], sizeof st / sizeof(std::int16_t));
    return st;
  }

 private:
  std::mt19937 gen_;
};

}  // namespace nevra
