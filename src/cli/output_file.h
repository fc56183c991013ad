#pragma once

#include <filesystem>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::cli {

// Writes `content` as the whole file `path` (the parent directory is not
// created). A regular file is replaced only once the new content is complete,
// so a failed write leaves the previous file as it was and no partial file.
// On failure the one message is the system's error text.
support::Result<void> write_output_file(const std::filesystem::path& path, std::string_view content);

}  // namespace scriblon::cli
