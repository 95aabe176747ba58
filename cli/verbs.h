// The verbs of nevra-cli. Each takes its command line and returns the exit
// status. The table that names them is in main.cpp.
#pragma once

#include "cli/command_line.h"

namespace nevra::cli {

int run_check(const CommandLine& command);
int run_generate(const CommandLine& command);
int run_eval(const CommandLine& command);
int run_surface(const CommandLine& command);
int run_import(const CommandLine& command);
int run_export(const CommandLine& command);
int run_fidelity(const CommandLine& command);
int run_simulate(const CommandLine& command);

}  // namespace nevra::cli
