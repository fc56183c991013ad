#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace scriblon::cli {

// Where a chain of symbolic links ends: the path, and the status of what is
// there (none when nothing is there yet).
struct LinkEnd {
  std::filesystem::path path;
  std::optional<struct stat> status;
};

// Where `path` leads once its symbolic links are followed one by one, each
// link's text read relative to the directory that holds the link. The last
// link may lead to nothing yet. None after too many links (a loop) or when a
// link cannot be read.
std::optional<LinkEnd> final_link_target(const std::filesystem::path& path);

}  // namespace scriblon::cli
