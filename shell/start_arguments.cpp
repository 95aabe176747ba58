/*
 * Sorts the command-line words into one action and builds the usage and help texts. The parser
 * collects what it finds and ranks it after the loop. It prints nothing, so output and exit codes
 * stay with the caller.
 */
#include "shell/start_arguments.h"

#include <string_view>

namespace nevra {

StartArguments parse_start_arguments(std::span<const char* const> args) {
  using Action = StartArguments::Action;
  std::string file, wrong;
  bool version = false;
  bool options_ended = false;
  for (const char* arg : args) {
    const std::string_view text(arg);
    // A lone "-" is too short to be an option and counts as a file name, as does a word after
    // "--".
    const bool option = !options_ended && text.size() > 1 && text[0] == '-';
    if (option && (text == "--help" || text == "-h")) return {Action::help, "", ""};
    if (option && text == "--") {
      options_ended = true;
    } else if (option && text == "--version") {
      version = true;
    } else if (option) {
      // The first fault is kept and the scan goes on, because a later word can outrank it: "--bad
      // --version" still gives version.
      if (wrong.empty()) wrong = "unknown option " + std::string(text);
    } else if (!file.empty()) {
      if (wrong.empty()) wrong = "more than one file given";
    } else {
      file = text;
    }
  }
  if (version) return {Action::version, "", ""};
  if (!wrong.empty()) return {Action::wrong, "", wrong};
  return {Action::run, file, ""};
}

std::string start_usage() {
  return "usage: nevra [Qt options] [FILE]\n"
         "       nevra --help | --version\n";
}

std::string start_help() {
  return "NEVRA designs small 8-bit fuzzy-logic controllers: it edits a knowledge base,\n"
         "evaluates it as the target computes it and generates its code.\n\n" +
         start_usage() +
         "\nFILE is a fuzzy system file (.nvb) or a KNB file (.knb), opened after the\n"
         "about box as File, Open would open it. Qt's own options, such as\n"
         "-platform offscreen, are accepted. The batch tool is nevra-cli.\n";
}

}  // namespace nevra
