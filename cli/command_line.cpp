/*
 * Carries a verb from its arguments to its exit status. parse_args sorts the arguments into
 * positionals and options, read_knowledge_base loads the input, and write_output sends the result
 * to standard output or through a replacement file. Failures are written to standard error where
 * they are found, with names and reasons escaped, so callers only pass on the status.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "files/escaped_text.h"
#include "files/fuzzy_system_file.h"
#include "files/replace_file.h"

namespace nevra::cli {
namespace {

// Only arg is lowercased, so word must be given in lower case. This is a prefix test: "-Infinity"
// matches "inf" at position 1.
bool starts_with_word(const std::string& arg, std::size_t at, const char* word) {
  for (std::size_t k = 0; word[k] != '\0'; ++k) {
    if (at + k >= arg.size() || std::tolower(static_cast<unsigned char>(arg[at + k])) != word[k])
      return false;
  }
  return true;
}

// "-5", "-.5", "-inf" and "-nan" are negative numbers (or meant as
// numbers), not options.
bool looks_like_option(const std::string& arg) {
  // A lone "-" is too short to be an option and stays a positional, while "--" passes as one,
  // which parse_args relies on to see it.
  if (arg.size() < 2 || arg[0] != '-') return false;
  const bool number = std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.' ||
                      starts_with_word(arg, 1, "inf") || starts_with_word(arg, 1, "nan");
  return !number;
}

// A write can fail without setting errno, hence the fallback text for 0.
std::string error_text(int error) { return error != 0 ? std::strerror(error) : "write failed"; }

int report_failure(const std::string& name, const std::string& reason) {
  std::fprintf(stderr, "nevra-cli: %s: %s\n", shown(name).c_str(), shown(reason).c_str());
  return kExitFailed;
}

int write_to_stdout(const OutputWriter& write) {
  // The duplicate gets its own stream buffer, so text already waiting in stdout must go out first
  // to keep its place ahead of the writer's output.
  std::fflush(stdout);
  // The writer closes its stream; give it a duplicate so standard output
  // itself stays open.
  const int fd = ::dup(STDOUT_FILENO);
  std::FILE* out = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  if (!out) {
    // Saved before close, which may change errno.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return report_failure("standard output", error_text(error));
  }
  // Cleared so that a stale error from earlier calls is not reported as the reason.
  errno = 0;
  if (write(out) != 0) return report_failure("standard output", error_text(errno));
  return kExitOk;
}

// The output goes into a temporary file beside OUT and replaces it only
// when everything was written, so a failed run never destroys OUT.
int write_to_file(const std::string& path, const OutputWriter& write) {
  int error = 0;
  if (replace_file(path, write, &error) != ReplaceResult::written)
    return report_failure(path, error_text(error));
  return kExitOk;
}

}  // namespace

std::string shown(std::string_view text) { return escaped_text(text); }

int usage_error(const CommandLine& command, const std::string& message) {
  std::fprintf(stderr, "nevra-cli: %s\nusage: %s\n", shown(message).c_str(), command.usage);
  return kExitUsage;
}

// A flag is stored with an empty value, so presence is decided by the optional and not by the text
// in it.
bool ParsedArgs::has(const std::string& name) const { return value(name).has_value(); }

std::optional<std::string> ParsedArgs::value(const std::string& name) const {
  std::optional<std::string> found;
  // The search runs to the end on purpose: with "-o a -o b" the result is "b".
  for (const auto& [option, v] : options) {
    if (option == name) found = v;
  }
  return found;
}

std::vector<std::string> ParsedArgs::values(const std::string& name) const {
  std::vector<std::string> found;
  for (const auto& [option, v] : options) {
    if (option == name) found.push_back(v);
  }
  return found;
}

std::optional<ParsedArgs> parse_args(const CommandLine& command,
                                     std::span<const KnownOption> known) {
  ParsedArgs parsed;
  bool options_ended = false;
  for (std::size_t k = 0; k < command.args.size(); ++k) {
    const std::string& arg = command.args[k];
    // Testing options_ended first makes everything after "--" a positional, including a second
    // "--".
    if (options_ended || !looks_like_option(arg)) {
      parsed.positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const auto known_option = std::find_if(known.begin(), known.end(),
                                           [&](const KnownOption& s) { return arg == s.name; });
    if (known_option == known.end()) {
      usage_error(command, "unknown option " + arg);
      return std::nullopt;
    }
    if (!known_option->takes_value) {
      parsed.options.emplace_back(arg, "");
    } else if (k + 1 < command.args.size()) {
      // The next argument is taken whatever it looks like, so "-o --json" gives -o the value
      // "--json"; advancing k keeps it from being parsed again.
      parsed.options.emplace_back(arg, command.args[++k]);
    } else {
      usage_error(command, "option " + arg + " needs a value");
      return std::nullopt;
    }
  }
  return parsed;
}

bool read_knowledge_base(const std::string& path, KnowledgeBase& kb) {
  std::FILE* in = std::fopen(path.c_str(), "r");
  if (!in) {
    report_failure(path, error_text(errno));
    return false;
  }
  // The reader's own messages would go to standard output, which may be
  // carrying the generated file; the reason comes back in the result.
  const ReadResult result = read_fuzzy_system_file(in, kb, nullptr);
  if (!result.ok) report_failure(path, result.reason);
  return result.ok;
}

int write_output(const std::string& out_path, const OutputWriter& write) {
  if (out_path.empty() || out_path == "-") return write_to_stdout(write);
  return write_to_file(out_path, write);
}

int finish_standard_output() {
  errno = 0;
  // fflush reports only what is still buffered; ferror also catches a write that failed earlier.
  // In that case errno may still be 0 and the reason reads "write failed".
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitOk;
  return report_failure("standard output", error_text(errno));
}

}  // namespace nevra::cli
