#pragma once

#include "cli/commands.h"
#include "support/error_chain.h"

namespace scriblon::cli {

// `build`: the page in the profile that `--profile` names.
support::Result<void> run_build(const BuildCommand& command);

// `build-pdf`: always the polished print page, "<name>.print.html" in a
// project without -o.
support::Result<void> build_with_profile(const BuildPdfCommand& command);

}  // namespace scriblon::cli
