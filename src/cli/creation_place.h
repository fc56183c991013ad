#pragma once

#include <sys/stat.h>

#include <expected>
#include <optional>
#include <string>

#include "support/file_descriptor.h"

namespace scriblon::cli {

// The folder, held open, and the name in it where create-or-truncate at a
// path opens or makes its file.
struct CreationPlace {
  support::FileDescriptor folder;  // O_PATH
  std::string name;
  // What is at the name, when something other than a link is; none when the
  // name is free.
  std::optional<struct stat> present;
};

// Where create-or-truncate at `path` puts its file, walked one name at a time
// from held folders, following links as the system does: every link on the
// way counts towards the system's limit (ELOOP beyond it), links in folder
// position included, and a link at a last place (of the path or of a
// followed link's text) is followed by the system's own rule for links in
// sticky folders that all may write, checked on the very link whose text is
// then taken: no link made after the check is followed. The system's error
// number where create-or-truncate would fail (EACCES for a link the rule
// refuses); EEXIST for the root.
std::expected<CreationPlace, int> creation_place(const std::string& path);

}  // namespace scriblon::cli
