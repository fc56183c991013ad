#pragma once

#include <string>

#include "support/error_chain.h"

namespace scriblon::cli {

// The `init` command: writes the embedded sample project into `path`, which
// must not exist, be an empty directory, or be any directory with `force`.
// With `force` the sample's files replace files of the same name; every
// other file stays.
support::Result<void> handle_init(const std::string& path, bool force);

}  // namespace scriblon::cli
