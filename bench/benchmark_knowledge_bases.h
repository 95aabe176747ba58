// The knowledge bases the inference benchmark times, built in code.
#pragma once

#include "kb/knowledge_base.h"

namespace nevra {

// The small two-rule example: one input with two MFs, one output, two rules.
KnowledgeBase small_benchmark_kb();
// 4 inputs with 5 MFs, 2 outputs with 5 singletons, 50 rules of 2 to 4
// antecedents, each naming one singleton of both outputs.
KnowledgeBase medium_benchmark_kb();
// Every limit at once: 8 inputs with 8 MFs, 4 outputs with 8 singletons,
// 200 rules with one antecedent on every input and one consequent on every
// output.
KnowledgeBase maximal_benchmark_kb();
// 8 inputs with 8 MFs, 4 outputs with 8 singletons, `rules` rules with
// `antecedents` antecedents on distinct inputs and one consequent on every
// output (the maximal knowledge base is shaped_benchmark_kb(200, 8)).
KnowledgeBase shaped_benchmark_kb(int rules, int antecedents);

}  // namespace nevra
