// nevra-cli check FILE: a summary of a knowledge base, or why it is
// malformed.
#include <string>

#include "cli/verbs.h"

namespace nevra::cli {
namespace {

// Only exactly 1 takes the singular, so zero rules read "0 rules" and one reads "1 rule".
std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// An empty option list makes every option a usage error. parse_args and read_knowledge_base have
// already written their message when they fail, so those branches only turn the failure into an
// exit status.
int run_check(const CommandLine& command) {
  const auto args = parse_args(command, {});
  if (!args) return kExitUsage;
  if (args->positionals.size() != 1) return usage_error(command, "check needs exactly one FILE");
  const std::string& file = args->positionals[0];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;

  // The strings made by shown and counted live until the end of the full printf expression, which
  // keeps their c_str pointers valid during the call.
  std::printf("%s: %s, %s, %s, SCALE %d\n", shown(file).c_str(),
              counted(kb.num_inputs, "input", "inputs").c_str(),
              counted(kb.num_outputs, "output", "outputs").c_str(),
              counted(kb.num_rules, "rule", "rules").c_str(), kb.SCALE);
  for (int i = 0; i < kb.num_inputs; ++i) {
    std::printf(
        "input %d %s: %d to %d %s, %s\n", i, shown(kb.input_name(i)).c_str(), kb.input_min(i),
        kb.input_max(i), shown(kb.input_units(i)).c_str(),
        counted(kb.num_input_mfs[i], "membership function", "membership functions").c_str());
  }
  for (int o = 0; o < kb.num_outputs; ++o) {
    std::printf(
        "output %d %s: %d to %d %s, %s\n", o, shown(kb.output_name(o)).c_str(), kb.output_min(o),
        kb.output_max(o), shown(kb.output_units(o)).c_str(),
        counted(kb.num_output_mfs[o], "membership function", "membership functions").c_str());
  }
  // The printf results above go unchecked; a failed write is noticed here and becomes the exit
  // status.
  return finish_standard_output();
}

}  // namespace nevra::cli
