// nevra-cli generate TARGET FILE [-o OUT] [--alg PATH]: any row of the
// output-target table, written as the GUI's save chooser writes it.
#include <filesystem>

#include "cli/verbs.h"
#include "codegen/targets.h"

namespace nevra::cli {
namespace {

bool to_stdout(const std::string& out_path) { return out_path.empty() || out_path == "-"; }

// The C file appends --alg, else the Fuzzy.alg in the directory of OUT (the
// working directory when writing to standard output).
TargetOptions options_for(const OutputTarget& target, const std::string& out_path,
                          const std::string& alg_path) {
  TargetOptions options;
  // Standard output may be the file itself: notes go to standard error.
  options.messages = stderr;
  if (!target.needs_algorithm_file) return options;
  const std::string dir =
      to_stdout(out_path) ? "" : std::filesystem::path(out_path).parent_path().string();
  options.algorithm_file = alg_path.empty() ? algorithm_file_in(dir) : alg_path;
  return options;
}

}  // namespace

int run_generate(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"-o", true}, {"--alg", true}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() < 2) return usage_error(command, "generate needs TARGET and FILE");
  if (args->positionals.size() > 2) {
    return usage_error(command, "unexpected argument " + args->positionals[2]);
  }
  const OutputTarget* target = find_target(output_targets(), args->positionals[0]);
  if (!target) return usage_error(command, "unknown target " + args->positionals[0]);

  const std::string& file = args->positionals[1];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  if (const char* why = target->refusal ? target->refusal(kb) : nullptr) {
    std::fprintf(stderr, "%s\n", why);
    return kExitFailed;
  }
  const std::string out_path = args->value("-o").value_or("-");
  const TargetOptions options = options_for(*target, out_path, args->value("--alg").value_or(""));
  return write_output(out_path,
                      [&](std::FILE* out) { return target->write(out, kb, options).status; });
}

}  // namespace nevra::cli
