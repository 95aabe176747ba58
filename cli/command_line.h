// What every verb of nevra-cli shares: its arguments, option parsing,
// usage errors, reading the knowledge base FILE and writing an output.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kb/knowledge_base.h"

namespace nevra::cli {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // malformed or refused input, or an output not written
constexpr int kExitUsage = 2;   // a wrong command line

// One verb's invocation: the arguments after the verb and its usage line.
struct CommandLine {
  std::vector<std::string> args;
  const char* usage;
};

// Writes "nevra-cli: MESSAGE" and the usage line to standard error;
// returns kExitUsage.
int usage_error(const CommandLine& command, const std::string& message);

struct KnownOption {
  const char* name;  // "-o", "--json"
  bool takes_value;
};

struct ParsedArgs {
  std::vector<std::string> positionals;
  std::vector<std::pair<std::string, std::string>> options;  // in the order given

  bool has(const std::string& name) const;
  // The value of the last occurrence of the option, if it was given.
  std::optional<std::string> value(const std::string& name) const;
  // The values of every occurrence, in order (for repeatable options).
  std::vector<std::string> values(const std::string& name) const;
};

// Splits args into positionals and the options of `known`. "-" and
// negative numbers ("-5", "-2.5", "-inf", "-nan") are positionals, so the
// verb can say what is wrong with the value; "--" ends the options. On an
// unknown option or a missing value, writes the usage error and returns
// nothing (the verb then returns kExitUsage).
std::optional<ParsedArgs> parse_args(const CommandLine& command,
                                     std::span<const KnownOption> known);

// Reads FILE as the GUI's Open does (fuzzy system file, or KNB file).
// On failure writes "nevra-cli: FILE: REASON" to standard error and
// returns false; kb is then untouched.
bool read_knowledge_base(const std::string& path, KnowledgeBase& kb);

// The output of a verb: a writer that writes to the stream, closes it and
// returns the close status (0 on success).
using OutputWriter = std::function<int(std::FILE*)>;

// "-" (or an empty path) means standard output. Any other path is written
// through a temporary file beside it, renamed over it only when the writer
// succeeded, so a failed run leaves an existing file intact. On failure
// writes "nevra-cli: OUT: REASON" and returns kExitFailed; else kExitOk.
int write_output(const std::string& out_path, const OutputWriter& write);

// Flushes what a verb printed to standard output. When that fails (a full
// disk, a closed pipe), writes "nevra-cli: standard output: REASON" and
// returns kExitFailed; else kExitOk.
int finish_standard_output();

// A name from a knowledge base or a path from the command line as it may
// be printed: control characters and invalid bytes escaped.
std::string shown(std::string_view text);

}  // namespace nevra::cli
