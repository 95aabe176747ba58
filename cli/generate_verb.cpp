// nevra-cli generate TARGET FILE [-o OUT] [--alg PATH]
#include "cli/generate_targets.h"
#include "cli/verbs.h"

namespace nevra::cli {

int run_generate(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"-o", true}, {"--alg", true}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() < 2) return usage_error(command, "generate needs TARGET and FILE");
  if (args->positionals.size() > 2) {
    return usage_error(command, "unexpected argument " + args->positionals[2]);
  }
  const GenerateTarget* target = find_generate_target(args->positionals[0]);
  if (!target) return usage_error(command, "unknown target " + args->positionals[0]);

  const std::string& file = args->positionals[1];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  if (target->refusal) {
    const std::string why = target->refusal(kb);
    if (!why.empty()) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return kExitFailed;
    }
  }
  const GenerateOptions options{args->value("-o").value_or("-"), args->value("--alg").value_or("")};
  return write_output(options.out_path,
                      [&](std::FILE* out) { return target->write(out, kb, options); });
}

}  // namespace nevra::cli
