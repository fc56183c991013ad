#pragma once

#include <filesystem>
#include <optional>

namespace scriblon::cli {

// The path that `path` leads to once its symbolic links are followed one by
// one, each link's text read relative to the directory that holds the link.
// The last link may lead to nothing yet. None after too many links (a loop)
// or when a link cannot be read.
std::optional<std::filesystem::path> final_link_target(const std::filesystem::path& path);

}  // namespace scriblon::cli
