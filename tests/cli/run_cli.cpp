/*
 * Runs the nevra-cli binary in a child process and hands its exit status, output and peak memory
 * to the tests. Both entry points go through run_with, which forks, points the three standard
 * streams at files, executes the program, waits, and then reads the files back. Files rather than
 * pipes mean that a child with much output cannot block while the parent is waiting.
 */
#include "cli/run_cli.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nevra::testing {
namespace {

std::string temp_path() {
  char path[] = "/tmp/nevra-cli-test-XXXXXX";
  const int fd = ::mkstemp(path);
  ::close(fd);
  return path;
}

}  // namespace

namespace {

// Runs nevra-cli; standard output goes to `stdout_path` when given (opened
// for appending when `append`), else to a file that run.out collects.
CliRun run_with(const std::vector<std::string>& args, const std::string& dir,
                const std::string& stdin_path, const std::string& stdout_path, bool append) {
  const std::string out_path = stdout_path.empty() ? temp_path() : stdout_path;
  const std::string err_path = temp_path();
  // There is no O_CREAT, so the output file must exist beforehand; temp_path creates its own
  // through mkstemp.
  const int out_flags = O_WRONLY | (append ? O_APPEND : O_TRUNC);
  std::vector<std::string> argv_text = {NEVRA_CLI};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into argv_text, which must not change from here on.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before chdir, so relative paths resolve against the parent's directory.
    const int in = ::open(stdin_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), out_flags);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_TRUNC);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  struct rusage usage = {};
  ::wait4(pid, &wait_status, 0, &usage);
  CliRun run;
  run.max_rss_kb = usage.ru_maxrss;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  if (stdout_path.empty()) {
    run.out = read_file(out_path);
    ::unlink(out_path.c_str());
  }
  run.err = read_file(err_path);
  ::unlink(err_path.c_str());
  return run;
}

}  // namespace

CliRun run_cli(const std::vector<std::string>& args, const std::string& dir,
               const std::string& stdin_path) {
  return run_with(args, dir, stdin_path, "", false);
}

CliRun run_cli_to(const std::vector<std::string>& args, const std::string& stdout_path,
                  bool append) {
  return run_with(args, "", "/dev/null", stdout_path, append);
}

}  // namespace nevra::testing
