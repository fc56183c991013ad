#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/sample/embedded_dir.h"
#include "support/error_chain.h"

namespace scriblon::cli {

// Writes the entries of `dir` below `target` in stored order, creating
// `target` and every directory on the way. An existing file is replaced only
// with `force`; nothing is ever deleted. Stops at the first failure and leaves
// what was written so far.
support::Result<void> write_dir_recursive(const EmbeddedDir& dir, const std::filesystem::path& target,
                                          bool force);

// The name under which an entry is written: the final component of its path.
support::Result<std::string> entry_name_for_dir(std::string_view path);
support::Result<std::string> entry_name_for_file(std::string_view path);

}  // namespace scriblon::cli
