// nevra-cli eval FILE [X ...] [--json]: one crisp evaluation, as the
// evaluator window runs it; nevra-cli eval FILE --csv IN.csv [-o OUT.csv]:
// the same evaluation for every row of a log.
#include <string>

#include "cli/batch_replay.h"
#include "cli/crisp_input.h"
#include "cli/integer_argument.h"
#include "cli/json_lists.h"
#include "cli/verbs.h"
#include "inference/compiled_engine.h"
#include "inference/grade_text.h"

namespace nevra::cli {
namespace {

// Writes one line per output, then per input its value followed by an indented line for each of
// its membership functions. Only the first kb.num_input_mfs[i] grades are shown, while print_json
// prints the rows of the grade table whole.
void print_text(const KnowledgeBase& kb, const InferenceState& st) {
  for (int o = 0; o < kb.num_outputs; ++o) {
    // The NO_OUTPUT marker is looked for in the scaled value, so the crisp value is not printed
    // when the scaled one holds the marker.
    const std::string value = st.scaled_outputs[o] == NO_OUTPUT
                                  ? std::string("N/A")
                                  : std::to_string(st.crisp_outputs[o]);
    std::printf("output %s: %s %s\n", shown(kb.output_name(o)).c_str(), value.c_str(),
                shown(kb.output_units(o)).c_str());
  }
  for (int i = 0; i < kb.num_inputs; ++i) {
    std::printf("input %s: %d %s\n", shown(kb.input_name(i)).c_str(), st.crisp_inputs[i],
                shown(kb.input_units(i)).c_str());
    for (int m = 0; m < kb.num_input_mfs[i]; ++m) {
      const std::int16_t grade = st.fuzzy_inputs[i][m];
      std::printf("  %s: %s (%d)\n", shown(kb.input_mf_name(i, m)).c_str(),
                  grade_text(grade).c_str(), grade);
    }
  }
}

// Prints the state as a single object on one line, with the numbers as stored: an output without a
// value shows the NO_OUTPUT number in scaled_outputs, not "N/A".
void print_json(const KnowledgeBase& kb, const InferenceState& st) {
  std::printf(
      "{\"crisp_inputs\":%s, \"scaled_inputs\":%s, \"fuzzy_inputs\":%s, \"rule_strengths\":%s, "
      "\"fuzzy_outputs\":%s, \"scaled_outputs\":%s, \"crisp_outputs\":%s}\n",
      json_list(st.crisp_inputs, kb.num_inputs).c_str(),
      json_list(st.scaled_inputs, kb.num_inputs).c_str(),
      json_rows(st.fuzzy_inputs, kb.num_inputs).c_str(),
      json_list(st.rule_strengths, kb.num_rules).c_str(),
      json_rows(st.fuzzy_outputs, kb.num_outputs).c_str(),
      json_list(st.scaled_outputs, kb.num_outputs).c_str(),
      json_list(st.crisp_outputs, kb.num_outputs).c_str());
}

}  // namespace

// Everything that can be judged from the command line alone is checked before FILE is read, so a
// wrong command line gives kExitUsage even when FILE is unreadable too.
int run_eval(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"--json", false}, {"--csv", true}, {"-o", true}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.empty()) return usage_error(command, "eval needs a FILE");
  if (const auto csv = args->value("--csv")) {
    // positionals[0] is FILE, so a second positional is already an X value.
    if (args->positionals.size() > 1)
      return usage_error(command, "eval --csv takes its input values from IN.csv, not from X");
    if (args->has("--json")) return usage_error(command, "--json and --csv exclude each other");
    KnowledgeBase kb;
    if (!read_knowledge_base(args->positionals[0], kb)) return kExitFailed;
    return replay_csv(kb, *csv, args->value("-o").value_or("-"));
  }
  // Reached only without --csv, whose branch has returned by now.
  if (args->has("-o")) return usage_error(command, "-o needs --csv");
  std::vector<long long> values;
  // Starts at 1 to skip FILE; values[0] therefore belongs to input 0.
  for (std::size_t k = 1; k < args->positionals.size(); ++k) {
    const auto value = parse_integer(args->positionals[k]);
    if (!value) return usage_error(command, std::string("not an integer: ") + args->positionals[k]);
    values.push_back(*value);
  }

  const std::string& file = args->positionals[0];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  // Needs kb.num_inputs, so it can only follow the read, and it ends with kExitFailed rather than
  // a usage error. Fewer values than inputs are accepted.
  if (static_cast<int>(values.size()) > kb.num_inputs) {
    std::fprintf(stderr, "nevra-cli: %s: %zu values given for %d inputs\n", shown(file).c_str(),
                 values.size(), kb.num_inputs);
    return kExitFailed;
  }

  InferenceState st;
  for (int i = 0; i < kb.num_inputs; ++i) {
    // Inputs without a value start from 0: with three inputs and the single argument 5, x is 5, 0
    // and 0. The value stays a long long until clamp_to_input has seen it together with the
    // input's range.
    const long long x = i < static_cast<int>(values.size()) ? values[i] : 0;
    st.crisp_inputs[i] = clamp_to_input(x, kb.input_min(i), kb.input_max(i));
  }
  // The printers below read their results from st, so this has to come after the inputs are set
  // and before either of them runs.
  CompiledEngine(kb).evaluate_crisp(st);
  if (args->has("--json")) {
    print_json(kb, st);
  } else {
    print_text(kb, st);
  }
  return finish_standard_output();
}

}  // namespace nevra::cli
