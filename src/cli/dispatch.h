#pragma once

#include "cli/commands.h"
#include "support/error_chain.h"

namespace scriblon::cli {

// Runs the road of one command.
support::Result<void> run_command(const Command& command);

}  // namespace scriblon::cli
