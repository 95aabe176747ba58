// nevra-cli export fis|fcl|fll FILE [-o OUT]: writes a knowledge base as a
// design of another fuzzy tool, with the semantics of its float model.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "cli/verbs.h"
#include "interop/design_export.h"

namespace nevra::cli {
namespace {

// Names accepted on the command line. The two usage messages in run_export spell the same names
// out and must be changed along with this table.
constexpr std::pair<const char*, DesignFormat> kFormats[] = {
    {"fis", DesignFormat::fis}, {"fcl", DesignFormat::fcl}, {"fll", DesignFormat::fll}};

}  // namespace

int run_export(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {{"-o", true}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() != 2)
    return usage_error(command, "export needs a format (fis, fcl or fll) and one FILE");
  const std::string& format_name = args->positionals[0];
  const std::string& file = args->positionals[1];
  // Comparing a std::string with f.first compares the text, not the pointers, and case counts:
  // "FIS" is an unknown format.
  const auto* format = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [&](const auto& f) { return format_name == f.first; });
  if (format == std::end(kFormats))
    return usage_error(command, "unknown format " + shown(format_name) + " (fis, fcl or fll)");

  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  const ExportedDesign design = export_design(kb, format->second);
  // Without -o the path is "-". The lambda borrows design, which outlives the call.
  const int written = write_output(args->value("-o").value_or("-"),
                                   [&](std::FILE* stream) { return write_design(stream, design); });
  // The notes are printed only once the design has been written; a failed write returns its own
  // status first. They go to standard error because the design itself may be on standard output.
  if (written != kExitOk) return written;
  for (const std::string& note : design.notes)
    std::fprintf(stderr, "nevra-cli: %s: %s\n", shown(file).c_str(), note.c_str());
  return finish_standard_output();
}

}  // namespace nevra::cli
