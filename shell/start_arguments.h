// The nevra program's own command line: `nevra [FILE]`, `nevra --help`,
// `nevra --version`. Qt's options (-platform, -style, ...) are taken out by
// QApplication before the rest is read here; --help and --version are read
// before QApplication exists, so that they need no display.
#pragma once

#include <span>
#include <string>

namespace nevra {

struct StartArguments {
  enum class Action { run, help, version, wrong };
  Action action = Action::run;
  std::string file;   // run: the knowledge base to open, "" for none
  std::string error;  // wrong: what is wrong, for "nevra: ERROR"
};

// Reads the arguments after the program name. --help (-h) anywhere wins,
// then --version; otherwise at most one FILE, "--" ending the options. Any
// other argument that begins with '-' is wrong.
StartArguments parse_start_arguments(std::span<const char* const> args);

// The usage lines, and the text --help prints.
std::string start_usage();
std::string start_help();

}  // namespace nevra
