// nevra-cli import FILE -o OUT [--json]: converts a FIS, FCL or FLL design
// into a knowledge base, writes it to OUT and reports what changed.
#include <cctype>
#include <string>

#include "cli/verbs.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "interop/design_import.h"
#include "interop/fidelity_format.h"
#include "interop/fidelity_report.h"
#include "interop/original_design.h"

namespace nevra::cli {
namespace {

constexpr int kImportSummaryPoints = 20000;

bool ends_with_knb(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".knb";
}

// The knowledge base against the design it came from, over the full grid
// up to two inputs and a Latin hypercube beyond (nevra-cli fidelity
// measures the pairs of inputs too); nothing when the design cannot be
// evaluated.
std::optional<FidelityReport> fidelity_against(const std::string& file, const KnowledgeBase& kb) {
  std::string reason;
  const auto original = OriginalDesign::load_file(file, &reason);
  if (!original) return std::nullopt;
  FidelityOptions options;
  options.pair_grids = false;
  options.hypercube_points = kImportSummaryPoints;
  options.original = [&original](std::span<const double> x) { return original->evaluate(x); };
  return compute_fidelity(kb, options);
}

}  // namespace

int run_import(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"-o", true}, {"--json", false}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() != 1) return usage_error(command, "import needs exactly one FILE");
  const std::optional<std::string> out = args->value("-o");
  // The report goes to standard output, so the knowledge base needs a file.
  if (!out || out->empty() || *out == "-") return usage_error(command, "import needs -o OUT");
  const std::string& file = args->positionals[0];

  KnowledgeBase kb;
  const ImportResult result = import_design_file(file, kb);
  if (!result.ok) {
    std::fprintf(stderr, "nevra-cli: %s: %s\n", shown(file).c_str(), shown(result.reason).c_str());
    return kExitFailed;
  }
  const bool knb = ends_with_knb(*out);
  const int written = write_output(*out, [&](std::FILE* stream) {
    return knb ? write_knb_file(stream, kb) : write_fuzzy_system_file(stream, kb);
  });
  if (written != kExitOk) return written;

  // The conversion report; the fidelity summary of the imported knowledge
  // base against the design follows it (text: after the report's lines;
  // JSON: as the member "fidelity" of the same object).
  const auto fidelity = fidelity_against(file, kb);
  if (args->has("--json")) {
    std::string json = report_json(result.report, /*open=*/true);
    json += ", \"fidelity\":" + (fidelity ? fidelity_json(*fidelity, nullptr) : "null");
    json += "}\n";
    std::fputs(json.c_str(), stdout);
  } else {
    std::fputs(report_text(result.report).c_str(), stdout);
    if (fidelity) std::fputs(fidelity_summary_text(*fidelity).c_str(), stdout);
  }
  return finish_standard_output();
}

}  // namespace nevra::cli
