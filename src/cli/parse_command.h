#pragma once

#include "cli/commands.h"
#include "support/error_chain.h"

namespace scriblon::cli {

// Reads one TEXT file and writes its BASE AST JSON. Paths are used as typed.
support::Result<void> run_parse(const ParseCommand& command);

}  // namespace scriblon::cli
