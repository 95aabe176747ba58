// nevra-cli: batch access to what NEVRA reads, computes and writes.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/verbs.h"
#include "codegen/targets.h"
#include "files/version.h"

namespace nevra::cli {
namespace {

struct Verb {
  const char* name;
  int (*run)(const CommandLine& command);
  const char* usage;
};

// To add a verb: declare its handler in verbs.h, define it in a file of its
// own (NAME_verb.cpp, listed in CMakeLists.txt) and add its row here; the
// usage line is what --help and the verb's usage errors show (a verb with
// several forms puts each on a line of its own, after "\n  ").
// clang-format off
constexpr Verb kVerbs[] = {
  {"check",    run_check,    "nevra-cli check FILE"},
  {"generate", run_generate, "nevra-cli generate TARGET FILE [-o OUT] [--alg PATH]"},
  {"eval",     run_eval,     "nevra-cli eval FILE [X ...] [--json]\n"
                             "  nevra-cli eval FILE --csv IN.csv [-o OUT.csv]"},
  {"surface",  run_surface,  "nevra-cli surface FILE --input I --output O [--set I=VALUE ...] [--json]\n"
                             "  nevra-cli surface FILE --input I --input2 J --output O [--set K=VALUE ...] [--json | --csv]"},
  {"import",   run_import,   "nevra-cli import FILE -o OUT [--json]"},
  {"export",   run_export,   "nevra-cli export fis|fcl|fll FILE [-o OUT]"},
  {"fidelity", run_fidelity, "nevra-cli fidelity FILE [--against ORIGINAL] [--points N] [--suggest] [--json]"},
  {"simulate", run_simulate, "nevra-cli simulate FILE PLANT [--against ORIGINAL] [--csv | --json] [-o OUT]"},
};
// clang-format on

constexpr const char* kHelpUsage = "nevra-cli --help | --version";

void print_usage(std::FILE* out) {
  std::fputs("usage:\n", out);
  for (const Verb& verb : kVerbs) std::fprintf(out, "  %s\n", verb.usage);
  std::fprintf(out, "  %s\n", kHelpUsage);
}

void print_help() {
  std::puts("nevra-cli reads a NEVRA knowledge base (a fuzzy system file, or a KNB file)");
  std::puts("and checks it, evaluates it or writes the files NEVRA generates from it.\n");
  print_usage(stdout);
  std::fputs("\nTARGET is one of:", stdout);
  for (const OutputTarget& target : output_targets()) std::printf(" %s", target.name);
  std::puts("\nWithout -o, or with -o -, the output goes to standard output.");
  std::puts("\nExit status: 0 success; 1 malformed or refused input, or an output not");
  std::puts("written; 2 a wrong command line.");
  std::puts("\nThe two formats of FILE, and why a file is refused, are described in");
  std::puts("fuzzy-system-file.md and knb-file.md: in docs/ of the source tree, in");
  std::puts("share/doc/nevra/docs/ of an installation.");
}

int run(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("nevra-cli: no verb given\n", stderr);
    print_usage(stderr);
    return kExitUsage;
  }
  const std::string verb_name = argv[1];
  if (verb_name == "--help" || verb_name == "-h") {
    print_help();
    return finish_standard_output();
  }
  if (verb_name == "--version") {
    std::printf("nevra-cli %s\n", kNevraVersion);
    return finish_standard_output();
  }
  for (const Verb& verb : kVerbs) {
    if (verb_name == verb.name) return verb.run(CommandLine{{argv + 2, argv + argc}, verb.usage});
  }
  std::fprintf(stderr, "nevra-cli: unknown verb %s\n", shown(verb_name).c_str());
  print_usage(stderr);
  return kExitUsage;
}

}  // namespace
}  // namespace nevra::cli

int main(int argc, char** argv) { return nevra::cli::run(argc, argv); }
