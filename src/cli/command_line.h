#pragma once

#include <variant>

#include "cli/commands.h"

namespace scriblon::cli {

// The process ends with this status and no command runs: the command-line
// library has answered a help or version request, or refused the arguments.
struct EarlyExit {
  int status = 0;
};

// Parses the process's arguments into the command to run. Help and version
// texts go to standard output (status 0); usage errors, and the program help
// when there are no arguments at all, go to standard error (status 2).
std::variant<Command, EarlyExit> parse_command_line(int argc, const char* const* argv);

}  // namespace scriblon::cli
