/*
 * Gives tests scratch directories that vanish with their owner, and moves whole files in and out
 * as strings.
 */
#include "support/temp_files.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nevra::testing {

std::string make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nevra-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the pattern then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  return pattern;
}

TempDir::TempDir() : path_(make_temp_dir()) {}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor, which would end the
  // program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    out.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(out.begin(), out.end());
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Flushing first lets errors in writing buffered bytes reach the result.
  return static_cast<bool>(out.flush());
}

}  // namespace nevra::testing
