// What the interop tests share: their data files and small designs.
#pragma once

#include <string>

#include "support/source_dir.h"

namespace nevra {

// A file under tests/interop/data.
inline std::string interop_data(const std::string& name) {
  return source_dir() + "/tests/interop/data/" + name;
}

// Two inputs a, b (0..100) with lo = ramp down and hi = ramp up; output z
// (0..100) with t at 0 and s at 100; rules a lo -> s, b lo -> s, a hi -> t.
// At a = b = 50 the model gives 50; adding one term per rule gives 66.667.
inline const char* const kSharedSingletonFll = R"(Engine: shared
InputVariable: a
  enabled: true
  range: 0.000 100.000
  lock-range: false
  term: lo Ramp 100.000 0.000
  term: hi Ramp 0.000 100.000
InputVariable: b
  enabled: true
  range: 0.000 100.000
  lock-range: false
  term: lo Ramp 100.000 0.000
OutputVariable: z
  enabled: true
  range: 0.000 100.000
  lock-range: false
  aggregation: Maximum
  defuzzifier: WeightedAverage Automatic
  default: nan
  lock-previous: false
  term: t Constant 0.000
  term: s Constant 100.000
RuleBlock: r
  enabled: true
  conjunction: Minimum
  disjunction: Maximum
  implication: Minimum
  activation: General
  rule: if a is lo then z is s
  rule: if b is lo then z is s
  rule: if a is hi then z is t
)";

}  // namespace nevra
