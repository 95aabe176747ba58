// nevra-cli fidelity FILE [--against ORIGINAL] [--points N] [--suggest] [--json]:
// how far the 8-bit engine lies from the float model of FILE and, with
// --against, from the original design FILE was imported from.
#include <unistd.h>

#include <string>

#include "cli/integer_argument.h"
#include "cli/verbs.h"
#include "interop/fidelity_format.h"
#include "interop/fidelity_report.h"
#include "interop/original_design.h"

namespace nevra::cli {
namespace {

constexpr long long kMaxHypercubePoints = 10000000;

// Percent done on standard error while it is a terminal; scripts that
// capture it see nothing of it.
FidelityProgress terminal_progress(const char* what) {
  if (!isatty(STDERR_FILENO)) return {};
  return [what, last = -1](long long done, long long total) mutable {
    const int percent = total > 0 ? static_cast<int>(100 * done / total) : 100;
    if (percent != last) {
      std::fprintf(stderr, "\r%s: %3d %%", what, percent);
      if (percent == 100) std::fputs("\r\033[K", stderr);
      last = percent;
    }
    return true;
  };
}

// The original design, if it was given and fits kb; nullptr after an error
// message otherwise.
std::unique_ptr<OriginalDesign> load_original(const std::string& path, const std::string& file,
                                              const KnowledgeBase& kb) {
  std::string reason;
  auto original = OriginalDesign::load_file(path, &reason);
  if (!original) {
    std::fprintf(stderr, "nevra-cli: %s: %s\n", shown(path).c_str(), shown(reason).c_str());
    return nullptr;
  }
  if (original->num_inputs() != kb.num_inputs || original->num_outputs() != kb.num_outputs) {
    std::fprintf(stderr,
                 "nevra-cli: %s: the design has %d inputs and %d outputs, %s has %d and %d\n",
                 shown(path).c_str(), original->num_inputs(), original->num_outputs(),
                 shown(file).c_str(), kb.num_inputs, kb.num_outputs);
    return nullptr;
  }
  return original;
}

}  // namespace

int run_fidelity(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {
      {"--against", true}, {"--points", true}, {"--suggest", false}, {"--json", false}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() != 1) return usage_error(command, "fidelity needs exactly one FILE");
  FidelityOptions options;
  if (const auto text = args->value("--points")) {
    const auto n = parse_integer(*text);
    if (!n || *n < 0 || *n > kMaxHypercubePoints)
      return usage_error(command, "--points needs a count from 0 to 10000000, not " + *text);
    options.hypercube_points = static_cast<int>(*n);
  }

  const std::string& file = args->positionals[0];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  std::unique_ptr<OriginalDesign> original;
  if (const auto path = args->value("--against")) {
    original = load_original(*path, file, kb);
    if (!original) return kExitFailed;
    options.original = [&original](std::span<const double> x) { return original->evaluate(x); };
  }

  options.progress = terminal_progress("fidelity");
  const auto report = compute_fidelity(kb, options);
  std::optional<std::vector<SuggestionFigures>> suggestions;
  if (args->has("--suggest")) {
    options.progress = terminal_progress("suggestions");
    suggestions = compute_suggestions(kb, *report, options);
  }
  const auto* listed = suggestions ? &*suggestions : nullptr;
  const std::string text = args->has("--json") ? fidelity_json(*report, listed) + "\n"
                                               : fidelity_text(kb, *report, listed);
  return write_output("-", [&](std::FILE* out) {
    std::fputs(text.c_str(), out);
    const bool failed = std::ferror(out) != 0;
    return std::fclose(out) != 0 || failed ? EOF : 0;
  });
}

}  // namespace nevra::cli
