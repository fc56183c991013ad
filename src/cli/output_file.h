#pragma once

#include <filesystem>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::cli {

// Writes `content` as the whole file `path` (the parent directory is not
// created). Links to the file, also a missing one, are followed as the
// system follows them, and what it refuses to a create-or-truncate is
// refused. A regular file with no other name, or a new file, is replaced only
// once the new content is complete: a failed write leaves the previous file
// as it was and no partial file; the replacement keeps the old file's owner
// and permissions, and goes in place of that file only, in the folder where
// it was found, held open from the look to the replacement. Where the
// directory or the owner refuses that (other names, a directory that takes
// no new file, an owner that cannot be kept) and for anything that is not a
// regular file, `path` is truncated and written in place; a full disk never
// leads there. A new file gets its name only while the name is free:
// whatever appears there in the meantime is an existing file, never removed
// or replaced. No ending signal is held while an open may wait (for a pipe's
// reader). On failure the one message is the system's error text.
support::Result<void> write_output_file(const std::filesystem::path& path, std::string_view content);

}  // namespace scriblon::cli
