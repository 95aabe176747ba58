// Runs the built nevra-cli and collects what it wrote and its exit status.
#pragma once

#include <string>
#include <vector>

namespace nevra::testing {

struct CliRun {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs nevra-cli with `args` in `dir` (the current directory when empty),
// with standard input empty.
CliRun run_cli(const std::vector<std::string>& args, const std::string& dir = "");

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir();

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);

}  // namespace nevra::testing
