/*
 * Supplies the knowledge bases and texts that the generator tests work on. One builder fills a
 * small fixed rule set, the other draws a whole knowledge base from a seeded generator; both
 * rescale last, because scaled values derive from the ranges and points set before. The helpers
 * turn a writer's output and status into one string and read files below the source directory.
 */
#include "codegen/codegen_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "files/fuzzy_system_file.h"
#include "kb/scaled_domain.h"
#include "support/captured_output.h"
#include "support/source_dir.h"

namespace nevra::testing {

KnowledgeBase temperature_fan_kb() {
  KnowledgeBase kb;
  kb.num_inputs = 1;
  kb.set_input_name(0, "temp");
  kb.set_input_min(0, 0);
  kb.set_input_max(0, 255);
  kb.num_input_mfs[0] = 2;
  const char* in_names[] = {"cold", "hot"};
  const std::int16_t in_points[2][4] = {{0, 0, 64, 128}, {64, 128, 255, 255}};
  for (int m = 0; m < 2; ++m) {
    kb.set_input_mf_name(0, m, in_names[m]);
    for (int k = 0; k < 4; ++k) kb.set_input_mf_point(0, m, k, in_points[m][k]);
  }
  kb.num_outputs = 1;
  kb.set_output_name(0, "fan");
  kb.set_output_min(0, 0);
  kb.set_output_max(0, 255);
  kb.num_output_mfs[0] = 2;
  kb.set_output_mf_name(0, 0, "slow");
  kb.set_output_mf_point(0, 0, 0, 64);
  kb.set_output_mf_name(0, 1, "fast");
  kb.set_output_mf_point(0, 1, 0, 192);
  kb.max_input_mfs = kb.max_output_mfs = 2;
  kb.num_rules = 2;
  for (int r = 0; r < 2; ++r) {
    kb.num_rule_ants[r] = kb.num_rule_cons[r] = 1;
    kb.set_rule_ant(r, 0, antecedent_code(0, r));
    kb.set_rule_con(r, 0, consequent_code(0, r));
  }
  rescale_knowledge_base(kb);
  return kb;
}

KnowledgeBase random_kb(unsigned seed, int max_rules) {
  std::mt19937 rng(seed);
  // Every draw advances the same rng, so adding, removing or reordering a pick shifts the draws
  // after it and changes what a seed stands for.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  KnowledgeBase kb;
  // The width is at least 1, so max stays above min; the largest max, 2000 + 4000 = 6000, fits in
  // 16 bits.
  auto range = [&](std::int16_t& min, std::int16_t& max) {
    min = static_cast<std::int16_t>(pick(-2000, 2000));
    max = static_cast<std::int16_t>(min + pick(1, 4000));
  };
  kb.num_inputs = static_cast<std::int16_t>(pick(1, kMaxInputs));
  for (int i = 0; i < kb.num_inputs; ++i) {
    std::int16_t min, max;
    range(min, max);
    kb.set_input_name(i, "in" + std::to_string(i));
    kb.set_input_min(i, min);
    kb.set_input_max(i, max);
    kb.num_input_mfs[i] = static_cast<std::int16_t>(pick(1, kMaxInputMfs));
    kb.max_input_mfs = std::max(kb.max_input_mfs, kb.num_input_mfs[i]);
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      // Points mostly inside the range, now and then a little outside it,
      // and sometimes equal (vertical edges).
      int p[4];
      // About one draw in ten uses the range widened by 50 at both ends: for 0..100 it picks from
      // -50..150, which can still land inside.
      for (int& v : p) v = pick(0, 9) == 0 ? min + pick(-50, max - min + 50) : pick(min, max);
      // Copied before the sort, the equal pair can end up anywhere in the order: 5, 5, 9, 2
      // becomes 2, 5, 5, 9, a peak rather than a vertical edge.
      if (pick(0, 4) == 0) p[1] = p[0];
      std::sort(p, p + 4);
      kb.set_input_mf_name(i, m, "in" + std::to_string(i) + "mf" + std::to_string(m));
      for (int k = 0; k < 4; ++k) kb.set_input_mf_point(i, m, k, static_cast<std::int16_t>(p[k]));
    }
  }
  kb.num_outputs = static_cast<std::int16_t>(pick(1, kMaxOutputs));
  for (int o = 0; o < kb.num_outputs; ++o) {
    std::int16_t min, max;
    range(min, max);
    kb.set_output_name(o, "out" + std::to_string(o));
    kb.set_output_min(o, min);
    kb.set_output_max(o, max);
    kb.num_output_mfs[o] = static_cast<std::int16_t>(pick(1, kMaxOutputMfs));
    kb.max_output_mfs = std::max(kb.max_output_mfs, kb.num_output_mfs[o]);
    for (int m = 0; m < kb.num_output_mfs[o]; ++m) {
      kb.set_output_mf_name(o, m, "out" + std::to_string(o) + "mf" + std::to_string(m));
      kb.set_output_mf_point(o, m, 0, static_cast<std::int16_t>(pick(min, max)));
    }
  }
  kb.num_rules = static_cast<std::int16_t>(pick(1, max_rules));
  for (int r = 0; r < kb.num_rules; ++r) {
    kb.num_rule_ants[r] = static_cast<std::int16_t>(pick(1, kb.num_inputs));
    for (int j = 0; j < kb.num_rule_ants[r]; ++j) {
      // Variables are drawn with repeats, so a rule may name one input twice, even with the same
      // MF; tests that decode rules must allow for that.
      const int i = pick(0, kb.num_inputs - 1);
      kb.set_rule_ant(r, j, antecedent_code(i, pick(0, kb.num_input_mfs[i] - 1)));
    }
    kb.num_rule_cons[r] = static_cast<std::int16_t>(pick(1, kb.num_outputs));
    for (int j = 0; j < kb.num_rule_cons[r]; ++j) {
      const int o = pick(0, kb.num_outputs - 1);
      kb.set_rule_con(r, j, consequent_code(o, pick(0, kb.num_output_mfs[o] - 1)));
    }
  }
  rescale_knowledge_base(kb);
  return kb;
}

std::string capture(const std::function<int(std::FILE*)>& writer) {
  int status = 0;
  std::string text = written_by(writer, &status);
  // The status joins the text so that a plain string comparison also catches a failing writer.
  if (status != 0) text += "<status " + std::to_string(status) + ">";
  return text;
}

bool read_example(const std::string& file, KnowledgeBase& kb) {
  std::FILE* in = std::fopen((source_dir() + "/examples/" + file).c_str(), "r");
  // A failed open ends the expression before the reader runs, so kb stays as it was.
  return in != nullptr && read_fuzzy_system_file(in, kb, nullptr).ok;
}

std::string expected_file(const std::string& name) {
  // A file that cannot be opened gives an empty string, so the problem shows up only in the
  // caller's comparison. Binary mode keeps line ends as stored.
  std::ifstream in(source_dir() + "/tests/codegen/expected/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace nevra::testing
