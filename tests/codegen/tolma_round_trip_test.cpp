// Reads the emitted TOLMA tables back the way the target routine uses them
// and runs the 8-bit inference from those bytes alone: the results must be
// the engine's.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "codegen/asm_generators.h"
#include "codegen/codegen_fixtures.h"
#include "inference/inference.h"

namespace nevra {
namespace {

struct TolmaTables {
  std::vector<std::vector<std::array<int, 4>>> input_mfs;  // per input, 8 slots
  std::vector<std::vector<int>> singletons;                // per output, 8 slots
  std::vector<int> rule_bytes;                             // up to the $ff marker
  int num_inputs = -1, num_outputs = -1;
};

// "$hhhh" fields of a line as stored 16-bit values.
std::vector<int> hex_fields(const std::string& line) {
  std::vector<int> values;
  for (std::size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1))
    values.push_back(static_cast<std::int16_t>(std::stoi(line.substr(at + 1), nullptr, 16)));
  return values;
}

TolmaTables read_tolma(const std::string& text) {
  TolmaTables t;
  enum { kBanner, kInputs, kOutputs, kRules, kTail } section = kBanner;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string code = line.substr(0, line.find(';'));
    if (line.rfind("INPUT_MFS", 0) == 0)
      section = kInputs;
    else if (line.rfind("SGLTN_POS", 0) == 0)
      section = kOutputs;
    else if (line.rfind("RULE_START", 0) == 0)
      section = kRules;
    else if (line.rfind("END_OF_RULE\tFCB\t$ff", 0) == 0)
      section = kTail;
    else if (line.rfind("IN", 0) == 0 && section == kInputs)
      t.input_mfs.emplace_back();
    else if (line.rfind("OUT", 0) == 0 && section == kOutputs)
      t.singletons.emplace_back();
    else if (line.rfind("NUMINP", 0) == 0)
      t.num_inputs = hex_fields(line)[0];
    else if (line.rfind("NUMOUT", 0) == 0)
      t.num_outputs = hex_fields(line)[0];
    else if (line.rfind("\t\tFCB\t", 0) == 0) {
      const std::vector<int> v = hex_fields(code);
      if (section == kInputs && v.size() == 4)
        t.input_mfs.back().push_back({v[0], v[1], v[2], v[3]});
      if (section == kOutputs && v.size() == 1) t.singletons.back().push_back(v[0]);
      if (section == kRules && v.size() == 1) t.rule_bytes.push_back(v[0] & 0xff);
    }
  }
  return t;
}

int target_grade(const std::array<int, 4>& mf, int x) {
  const int point1 = mf[0], slope1 = mf[1], point2 = mf[2], slope2 = mf[3];
  if (x > point2) return slope2 == 0 ? 0 : std::max(0, 255 - (x - point2) * slope2);
  if (x < point1) return 0;
  if (slope1 == 0) return 255;
  return std::min(255, (x - point1) * slope1);
}

// The scaled outputs the target computes from the tables: a rule is a run
// of antecedent bytes followed by a run of consequent bytes.
std::vector<int> target_outputs(const TolmaTables& t, const std::vector<int>& x) {
  int weights[kMaxOutputs][kMaxOutputMfs] = {};
  std::size_t at = 0;
  while (at < t.rule_bytes.size()) {
    int strength = 255;
    for (; at < t.rule_bytes.size() && t.rule_bytes[at] < 0x80; ++at) {
      const int input = t.rule_bytes[at] >> 3, mf = t.rule_bytes[at] & 7;
      strength = std::min(strength, target_grade(t.input_mfs.at(input).at(mf), x.at(input)));
    }
    for (; at < t.rule_bytes.size() && t.rule_bytes[at] >= 0x80; ++at) {
      int& w = weights[(t.rule_bytes[at] >> 3) & 3][t.rule_bytes[at] & 7];
      w = std::max(w, strength);
    }
  }
  std::vector<int> outputs;
  for (int o = 0; o < t.num_outputs; ++o) {
    int sum = 0, weighted = 0;
    for (int m = 0; m < kMaxOutputMfs; ++m) {
      sum += weights[o][m];
      weighted += weights[o][m] * t.singletons.at(o).at(m);
    }
    outputs.push_back(sum <= 0 ? NO_OUTPUT : weighted / sum);
  }
  return outputs;
}

// Grades of MF slots past an input's count are 0 in the engine; the
// target sees those slots as they are stored, so rules name only MFs in use.
void expect_target_agrees(const KnowledgeBase& kb, const std::vector<std::vector<int>>& grid) {
  const TolmaTables t =
      read_tolma(testing::capture([&](std::FILE* out) { return write_tolma_asm(out, kb); }));
  ASSERT_EQ(t.num_inputs, kb.num_inputs);
  ASSERT_EQ(t.num_outputs, kb.num_outputs);
  ASSERT_EQ(t.input_mfs.size(), static_cast<std::size_t>(kb.num_inputs));
  for (const auto& x : grid) {
    InferenceState st;
    for (int i = 0; i < kb.num_inputs; ++i) st.scaled_inputs[i] = static_cast<std::int16_t>(x[i]);
    evaluate_scaled(kb, st);
    const std::vector<int> outputs = target_outputs(t, x);
    for (int o = 0; o < kb.num_outputs; ++o)
      ASSERT_EQ(outputs[o], st.scaled_outputs[o]) << "output " << o << " at x0 = " << x[0];
  }
}

TEST(TolmaRoundTrip, ExampleOverTheWholeScaledDomain) {
  std::vector<std::vector<int>> grid;
  for (int x = 0; x < 256; ++x) grid.push_back({x});
  expect_target_agrees(testing::temperature_fan_kb(), grid);
}

std::vector<std::vector<int>> random_scaled_inputs(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> scaled(0, 255);
  std::vector<std::vector<int>> grid;
  for (int n = 0; n < count; ++n) {
    std::vector<int> x(kMaxInputs);
    for (int& v : x) v = scaled(rng);
    grid.push_back(x);
  }
  return grid;
}

TEST(TolmaRoundTrip, Examples) {
  for (const char* file : testing::kExampleFiles) {
    SCOPED_TRACE(file);
    KnowledgeBase kb;
    ASSERT_TRUE(testing::read_example(file, kb));
    expect_target_agrees(kb, random_scaled_inputs(5, 2000));
  }
}

TEST(TolmaRoundTrip, RandomKnowledgeBases) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    expect_target_agrees(testing::random_kb(seed, 60), random_scaled_inputs(seed, 300));
  }
}

}  // namespace
}  // namespace nevra
