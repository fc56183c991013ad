#pragma once

#include <string>

#include "support/error_chain.h"

namespace scriblon::cli {

// Writes the embedded sample project into `path`.
support::Result<void> handle_init(const std::string& path, bool force);

}  // namespace scriblon::cli
