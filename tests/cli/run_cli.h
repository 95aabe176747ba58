// Runs the built nevra-cli and collects what it wrote and its exit status.
#pragma once

#include <string>
#include <vector>

#include "support/temp_files.h"

namespace nevra::testing {

struct CliRun {
  int status = -1;      // exit status; -1 when it did not exit normally
  std::string out;      // standard output
  std::string err;      // standard error
  long max_rss_kb = 0;  // the peak resident memory of the run
};

// Runs nevra-cli with `args` in `dir` (the current directory when empty),
// with standard input empty (or read from the file `stdin_path`).
CliRun run_cli(const std::vector<std::string>& args, const std::string& dir = "",
               const std::string& stdin_path = "/dev/null");

// As run_cli, with standard output going to the file `stdout_path` (left
// there; run.out stays empty), opened for appending as the shell's ">>"
// does when `append`, else as ">" does.
CliRun run_cli_to(const std::vector<std::string>& args, const std::string& stdout_path,
                  bool append = false);

}  // namespace nevra::testing
