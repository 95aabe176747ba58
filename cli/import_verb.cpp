// nevra-cli import FILE -o OUT [--json]: converts a FIS, FCL or FLL design
// into a knowledge base, writes it to OUT and reports what changed.
#include <cctype>
#include <string>

#include "cli/verbs.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "interop/design_import.h"

namespace nevra::cli {
namespace {

bool ends_with_knb(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".knb";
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
  if (args->has("--json")) {
    std::string json = report_json(result.report, /*open=*/true);
    json += "}\n";
    std::fputs(json.c_str(), stdout);
  } else {
    std::fputs(report_text(result.report).c_str(), stdout);
  }
  return finish_standard_output();
}

}  // namespace nevra::cli
