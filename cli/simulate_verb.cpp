// nevra-cli simulate FILE PLANT [--against ORIGINAL] [--csv | --json]
// [-o OUT]: the knowledge base's 8-bit engine, its float model and, with
// --against, the original design side by side in a closed loop with the
// plant.
#include <string>

#include "cli/verbs.h"
#include "files/text_output.h"
#include "simulation/simulation.h"
#include "simulation/simulation_report.h"

namespace nevra::cli {
namespace {

// Returns the exit status, so that a caller can report and leave in one statement.
int refuse_file(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "nevra-cli: %s: %s\n", path.c_str(), reason.c_str());
  return kExitFailed;
}

}  // namespace

int run_simulate(const CommandLine& command) {
  constexpr KnownOption kOptions[] = {
      {"--against", true}, {"--csv", false}, {"--json", false}, {"-o", true}};
  const auto args = parse_args(command, kOptions);
  if (!args) return kExitUsage;
  if (args->positionals.size() != 2) return usage_error(command, "simulate needs FILE and PLANT");
  // With both options refused here, the order in which they are tested when the text is chosen
  // does not matter.
  if (args->has("--csv") && args->has("--json"))
    return usage_error(command, "--csv and --json exclude each other");

  const std::string& file = args->positionals[0];
  const std::string& plant_path = args->positionals[1];
  KnowledgeBase kb;
  if (!read_knowledge_base(file, kb)) return kExitFailed;
  const PlantResult plant = read_plant_file(plant_path);
  // An empty plant member marks the failure, and reason then supplies the message; below this line
  // *plant.plant may be dereferenced.
  if (!plant.plant) return refuse_file(plant_path, plant.reason);

  std::vector<NamedController> controllers = standard_controllers(kb);
  std::string reason;
  // The original design is optional and is appended after the standard controllers. If it was
  // asked for but cannot be loaded, the run stops instead of going on without it.
  if (const auto original_path = args->value("--against")) {
    auto design = load_original_design(*original_path, kb, &reason);
    if (!design) return refuse_file(*original_path, reason);
    controllers.push_back({"original", original_controller(std::move(design), kb)});
  }
  // Takes over the controllers, so the vector must not be used after this call. A failure here is
  // reported under the plant's path, with the reason simulate gave.
  const auto result = simulate(kb, *plant.plant, std::move(controllers), &reason);
  if (!result) return refuse_file(plant_path, reason);

  // The whole text is built before write_output is called, so a refused file or a failed
  // simulation returns without reaching the output.
  const std::string text = args->has("--json")  ? simulation_json(*result)
                           : args->has("--csv") ? simulation_csv(*result)
                                                : simulation_summary(*result);
  // The lambda holds text by reference, so text must live until write_output returns.
  return write_output(args->value("-o").value_or(""),
                      [&](std::FILE* out) { return write_text_and_close(out, text); });
}

}  // namespace nevra::cli
