#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "cli/creation_place.h"
#include "cli/replacement_file.h"
#include "support/file_descriptor.h"
#include "support/file_io.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

// Rounds of "nothing there, yet something there when creating", or of a
// file that is no longer where it was found, before the file is written in
// place, as create-or-truncate writes it.
constexpr int kCreateRounds = 100;

// An existing output to be replaced whole, and the place where it was found.
struct ExistingTarget {
  // None when it is to be rewritten in place: it has other names, is no
  // regular file, or its place cannot be found.
  std::optional<CreationPlace> place;
  // The place found holds another file, or none: what the path led to has
  // moved, and is to be looked at again.
  bool moved = false;
};

// The existing regular file at `path`, opened as create-or-truncate opens it
// but without truncating, so that the system refuses what it would refuse
// there (files of others in sticky folders, files that may not be written),
// then found again by a walk that holds its folder from here to the
// replacement. It is never removed, so no signal is held: by now it may have
// become a named pipe, whose open waits for a reader. Had it gone in the
// meantime, this open makes it anew, as create-or-truncate would, and it is
// then kept like any existing file.
support::Result<ExistingTarget> existing_target(const fs::path& path) {
  const support::FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  if (fd.get() < 0) return support::fail_with_system_error(errno);
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) return {};
  std::expected<CreationPlace, int> place = creation_place(path.string());
  if (!place) return {};
  if (!place->present || place->present->st_dev != opened.st_dev || place->present->st_ino != opened.st_ino) {
    return ExistingTarget{std::nullopt, true};
  }
  return ExistingTarget{std::move(*place)};
}

}  // namespace

support::Result<void> write_output_file(const fs::path& path, std::string_view content) {
  for (int round = 0; round < kCreateRounds; ++round) {
    std::optional<CreationPlace> place;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      // Devices, pipes and directories are opened as they are (a directory
      // then fails as it should).
      if (!S_ISREG(status.st_mode)) break;
      support::Result<ExistingTarget> target = existing_target(path);
      if (!target) return std::unexpected(target.error());
      if (target->moved) continue;
      if (!target->place) break;
      place = std::move(target->place);
    } else {
      if (errno != ENOENT) return support::fail_with_system_error(errno);
      // Nothing there yet, or a link that leads to nothing yet, which the
      // system has just let us follow.
      std::expected<CreationPlace, int> free_place = creation_place(path.string());
      if (!free_place && free_place.error() != EEXIST)
        return support::fail_with_system_error(free_place.error());
      // Something other than a link came to the name meanwhile.
      if (!free_place || free_place->present) continue;
      place = std::move(*free_place);
    }
    ReplacementFile file(std::move(*place));
    const support::Result<Placement> placed = file.replace_with(content);
    if (!placed) return std::unexpected(placed.error());
    if (*placed == Placement::kPlaced) return {};
    if (*placed == Placement::kRefused) break;
    // The name no longer holds what was found there: looked at again.
  }
  return support::write_file(path.string(), content);
}

}  // namespace scriblon::cli
