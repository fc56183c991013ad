#pragma once

#include <expected>
#include <string>

#include "support/file_descriptor.h"

namespace scriblon::cli {

// The folder, held open, and the name in it where creating a file at a path
// that leads to nothing yet puts the file.
struct CreationPlace {
  support::FileDescriptor folder;  // O_PATH
  std::string name;
};

// Where creating a file at `path` puts it. The system follows every link on
// the way to a folder. A link as the last component is followed here, by the
// system's own rule for links in sticky folders that all may write, checked
// on the very link whose text is then taken (relative to the link's folder):
// no link made after the check is followed. The system's error number where
// create-or-truncate would fail (EACCES for a link the rule refuses, ELOOP
// for a longer chain than the system follows), and EEXIST when something
// other than a link is at the last name by now.
std::expected<CreationPlace, int> creation_place(const std::string& path);

}  // namespace scriblon::cli
