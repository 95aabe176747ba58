// nevra-cli surface FILE --input I --output O [--set I=VALUE ...] [--json]:
// the control surface of one output against one input, as the control
// surface view computes it; with --input2 J, against two inputs at once
// (the 255 x 255 grid, rows the scaled values of J, columns those of I).
#include <string>

#include "cli/integer_argument.h"
#include "cli/json_lists.h"
#include "cli/verbs.h"
#include "inference/control_surface.h"
#include "inference/control_surface_2d.h"

namespace nevra::cli {
namespace {

// The value of an index option, or a usage error.
std::optional<long long> index_option(const CommandLine& command, const ParsedArgs& args,
                                      const char* name) {
  // Both failures print their own message, so the caller only has to return kExitUsage on an empty
  // result.
  const auto text = args.value(name);
  if (!text) {
    usage_error(command, std::string("surface needs ") + name);
    return std::nullopt;
  }
  const auto value = parse_integer(*text);
  // Only the lower bound can be checked before the file is read; run_surface compares the index
  // with the variable counts later. Refusing negatives also keeps -1 free as its mark for no
  // second axis.
  if (!value || *value < 0) {
    usage_error(command, std::string(name) + " needs an index, not " + *text);
    return std::nullopt;
  }
  return value;
}

// Both stay long long until run_surface has checked them against the knowledge base.
struct Constant {
  long long input, value;
};

// "--set I=VALUE" values; nothing (after a usage error) when one is not of
// that shape or names an axis input (axis_input2 is -1 for one axis).
std::optional<std::vector<Constant>> constants(const CommandLine& command, const ParsedArgs& args,
                                               long long axis_input, long long axis_input2) {
  std::vector<Constant> all;
  for (const std::string& text : args.values("--set")) {
    const auto equals = text.find('=');
    // Without '=' the position is npos and this parses the whole text. The test below is then
    // needed because npos + 1 wraps to 0, and "3" would otherwise be read as 3=3.
    const auto input = parse_integer(text.substr(0, equals));
    const auto value =
        equals == std::string::npos ? std::nullopt : parse_integer(text.substr(equals + 1));
    // Only the index must not be negative: "2=-5" is a valid setting here.
    if (!input || *input < 0 || !value) {
      usage_error(command, std::string("--set needs I=VALUE with integers, not ") + text);
      return std::nullopt;
    }
    // An absent second axis is -1, which cannot match because *input is at least 0 here.
    if (*input == axis_input || *input == axis_input2) {
      usage_error(command, std::string("--set ") + text + " names the axis input");
      return std::nullopt;
    }
    // A repeated index is kept, in command-line order, so the last value given for an input is the
    // one that stays in effect in run_surface.
    all.push_back({*input, *value});
  }
  return all;
}

// A variable index the file does not have.
int refuse_index(const std::string& file, const char* what, long long index, int count) {
  // The format adds the plural "s" to what, so it must be a singular noun: "no input 5 (3
  // inputs)".
  std::fprintf(stderr, "nevra-cli: %s: no %s %lld (%d %ss)\n", shown(file).c_str(), what, index,
               count, what);
  return kExitFailed;
}

void print_text(const KnowledgeBase& kb, int output, const SurfaceSamples& samples) {
  for (int s = 0; s < kSurfaceSamples; ++s) {
    // Tested before to_crisp, which would otherwise convert the marker as if it were a sample.
    if (samples[s] == NO_OUTPUT) {
      std::printf("%d\tN/A\tN/A\n", s);
    } else {
      std::printf("%d\t%d\t%d\n", s, samples[s],
                  to_crisp(samples[s], kb.output_min(output), kb.output_max(output)));
    }
  }
}

// Samples are printed as stored, so a point without output shows the NO_OUTPUT number instead of
// "N/A".
void print_json(int input, int output, const SurfaceSamples& samples) {
  std::printf("{\"input\":%d, \"output\":%d, \"samples\":%s}\n", input, output,
              json_list(samples.data(), kSurfaceSamples).c_str());
}

// The grid as text: per sample "SI<TAB>SJ<TAB>SAMPLE<TAB>CRISP", J the
// outer loop, "N/A" for no output, as the one-input lines have it.
void print_text_2d(const KnowledgeBase& kb, int output, const Surface2D& samples) {
  std::string text;
  for (int y = 0; y < kSurfaceSamples; ++y) {
    // The string is reused for each row and written once per row, so it never holds more than one
    // row of the grid.
    text.clear();
    for (int x = 0; x < kSurfaceSamples; ++x) {
      // The grid is stored row by row: with 255 samples per row, x = 3 and y = 2 give index 2 *
      // 255 + 3 = 513.
      const std::int16_t sample = samples[y * kSurfaceSamples + x];
      text += std::to_string(x);
      text += '\t';
      text += std::to_string(y);
      if (sample == NO_OUTPUT) {
        text += "\tN/A\tN/A\n";
        continue;
      }
      text += '\t';
      text += std::to_string(sample);
      text += '\t';
      text += std::to_string(to_crisp(sample, kb.output_min(output), kb.output_max(output)));
      text += '\n';
    }
    std::fputs(text.c_str(), stdout);
  }
}

void print_json_2d(int input, int input2, int output, const Surface2D& samples) {
  std::printf("{\"input\":%d, \"input2\":%d, \"output\":%d, \"samples\":[", input, input2, output);
  // One inner array per value of input2, written as soon as it is built, so the text of the whole
  // grid is never held in memory.
  for (int y = 0; y < kSurfaceSamples; ++y) {
    if (y) std::fputc(',', stdout);
    std::fputs(json_list(samples.data() + y * kSurfaceSamples, kSurfaceSamples).c_str(), stdout);
  }
  std::fputs("]}\n", stdout);
}

}  // namespace

// Option shapes are checked first and end in kExitUsage; checks that need the knowledge base
// follow the read and end in kExitFailed.
int run_surface(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"--input", true}, {"--input2", true}, {"--output", true},
                                      {"--set", true},   {"--json", false},  {"--csv", false}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() != 1) return usage_error(command, "surface needs exactly one FILE");
  const auto input = index_option(command, *args, "--input");
  if (!input) return kExitUsage;
  const auto output = index_option(command, *args, "--output");
  if (!output) return kExitUsage;
  // -1 stands for no second axis. It passes the upper-bound check on input2 below, matches no
  // --set index, and selects the one-input form at the end.
  std::optional<long long> input2 = -1;
  if (args->has("--input2")) {
    input2 = index_option(command, *args, "--input2");
    if (!input2) return kExitUsage;
    if (*input2 == *input) return usage_error(command, "--input and --input2 name the same input");
  } else if (args->has("--csv")) {
    return usage_error(command, "--csv needs --input2");
  }
  if (args->has("--json") && args->has("--csv"))
    return usage_error(command, "--json and --csv exclude each other");
  // Needs both axes settled, since it refuses a --set that names either of them.
  const auto held = constants(command, *args, *input, *input2);
  if (!held) return kExitUsage;

  const std::string& file = args->positionals[0];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  // These bounds also make the later casts to int lossless, because each index is then below an
  // int count.
  if (*input >= kb.num_inputs) return refuse_index(file, "input", *input, kb.num_inputs);
  if (*input2 >= kb.num_inputs) return refuse_index(file, "input", *input2, kb.num_inputs);
  if (*output >= kb.num_outputs) return refuse_index(file, "output", *output, kb.num_outputs);

  // Inputs not given are held at 0, as at program start.
  InferenceState st;
  for (const Constant& c : *held) {
    if (c.input >= kb.num_inputs) return refuse_index(file, "input", c.input, kb.num_inputs);
    const int i = static_cast<int>(c.input);
    // Unlike eval, which passes its values through clamp_to_input, a value outside the range is
    // refused. The comparison is made on the long long, before narrowing, so 65536 cannot wrap to
    // 0 and slip through.
    if (c.value < kb.input_min(i) || c.value > kb.input_max(i)) {
      std::fprintf(stderr, "Input value out of range: input %d %s is %d to %d, %lld given\n", i,
                   shown(kb.input_name(i)).c_str(), kb.input_min(i), kb.input_max(i), c.value);
      return kExitFailed;
    }
    st.crisp_inputs[i] = static_cast<std::int16_t>(c.value);
  }

  if (*input2 >= 0) {
    const int i = static_cast<int>(*input), j = static_cast<int>(*input2);
    const int o = static_cast<int>(*output);
    // i runs along the columns and j along the rows; the printers rely on this order.
    const Surface2D grid = compute_surface_2d(kb, st, i, j, o);
    if (args->has("--json")) {
      print_json_2d(i, j, o, grid);
    } else if (args->has("--csv")) {
      std::fputs(surface_2d_csv(grid).c_str(), stdout);
    } else {
      print_text_2d(kb, o, grid);
    }
    return finish_standard_output();
  }
  // Only the one-input form gets here. --csv cannot be set at this point, as it was refused
  // without --input2, so JSON and text are the two choices left.
  const SurfaceSamples samples =
      compute_surface(kb, st, static_cast<int>(*input), static_cast<int>(*output));
  if (args->has("--json")) {
    print_json(static_cast<int>(*input), static_cast<int>(*output), samples);
  } else {
    print_text(kb, static_cast<int>(*output), samples);
  }
  return finish_standard_output();
}

}  // namespace nevra::cli
