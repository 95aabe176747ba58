/*
 * Holds the table that pairs each open kind with its prompt and reader, and finds rows by kind.
 */
#include "toolkit/file_kinds.h"

#include <filesystem>

#include "files/fuzzy_system_file.h"
#include "files/knb_file.h"

namespace nevra {
namespace {

// clang-format off
constexpr OpenKind kOpenKinds[] = {
    {kKnbKind,         "Select KNB knowledge base file...", read_knb_file},
    {kFuzzySystemKind, "Select NVB knowledge base file...", read_fuzzy_system_file},
};
// clang-format on

}  // namespace

std::span<const OpenKind> standard_open_kinds() { return kOpenKinds; }

const OpenKind* find_open_kind(std::span<const OpenKind> kinds, int kind) {
  // Bound by reference because the returned pointer must point into the caller's table; it is
  // valid only as long as that table.
  for (const OpenKind& row : kinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

std::string path_in(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (std::filesystem::path(dir) / name).string();
}

}  // namespace nevra
