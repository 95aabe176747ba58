#include "cli/generate_targets.h"

#include <algorithm>
#include <iterator>

#include "cli/code_generation_targets.h"
#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"
#include "files/print_file.h"

namespace nevra::cli {
namespace {

int write_nvb(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_fuzzy_system_file(out, kb);
}
int write_knb(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_knb_file(out, kb);
}
int write_print(std::FILE* out, KnowledgeBase& kb, const GenerateOptions&) {
  return write_print_file(out, kb);
}

// To add a target: write an adapter with the signature of `write` (and a
// `refusal` check when some knowledge bases cannot be written), then add
// its row here. The --help text lists the rows in this order.
// clang-format off
constexpr GenerateTarget kTargets[] = {
  // name     refusal     write
  {"nvb",     nullptr,    write_nvb},
  {"knb",     nullptr,    write_knb},
  {"print",   nullptr,    write_print},
  {"varda",   nullptr,    generate_varda},
  {"tolma",   nullptr,    generate_tolma},
  {"serin",   nullptr,    generate_serin},
  {"kadex",   nullptr,    generate_kadex},
  {"piral",   nullptr,    generate_piral},
  {"c",       nullptr,    generate_ansi_c},
  {"qx",      qx_refusal, generate_qx},
};
// clang-format on

}  // namespace

std::span<const GenerateTarget> generate_targets() { return kTargets; }

const GenerateTarget* find_generate_target(std::string_view name) {
  const auto row = std::find_if(std::begin(kTargets), std::end(kTargets),
                                [&](const GenerateTarget& t) { return name == t.name; });
  return row == std::end(kTargets) ? nullptr : row;
}

}  // namespace nevra::cli
