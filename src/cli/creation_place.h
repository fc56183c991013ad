#pragma once

#include <filesystem>
#include <optional>

namespace scriblon::cli {

// Where creating a file at `path` puts it: `path` with its final links
// followed as the system follows them, each relative link text taken from
// the link's own folder. None for a longer chain than the system follows or
// a link that cannot be read.
std::optional<std::filesystem::path> creation_place(const std::filesystem::path& path);

}  // namespace scriblon::cli
