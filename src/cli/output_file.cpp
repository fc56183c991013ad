#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "cli/creation_place.h"
#include "cli/replacement_file.h"
#include "support/file_io.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

// Where the open file `fd` has its name, as long as that name still leads to
// it (not for a file below /proc, a removed one, or one out of reach).
std::optional<fs::path> named_place(int fd, const struct stat& opened) {
  std::error_code error;
  fs::path place = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  struct stat there {};
  if (error || !place.is_absolute() || ::lstat(place.c_str(), &there) != 0 || there.st_dev != opened.st_dev ||
      there.st_ino != opened.st_ino) {
    return std::nullopt;
  }
  return place;
}

// The existing regular file that `path` leads to, to be replaced whole: its
// place in its real directory, and its status.
struct Replaceable {
  fs::path place;
  struct stat existing;
};

// Rounds of "nothing there, yet something there when creating" before the
// file is written in place, as create-or-truncate writes it.
constexpr int kCreateRounds = 100;

// An existing regular file at `path`, opened as create-or-truncate opens it
// but without truncating, so that the system refuses what it would refuse
// there (files of others in sticky folders, files that may not be written).
// It is never removed, so no signal is held: by now it may have become a
// named pipe, whose open waits for a reader. Had it gone in the meantime,
// this open makes it anew, as create-or-truncate would, and it is then kept
// like any existing file. None when it is to be rewritten in place: it has
// other names, is no regular file, or its place is unknown.
support::Result<std::optional<Replaceable>> existing_target(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return support::fail_with_system_error(errno);
  struct stat opened {};
  std::optional<Replaceable> replaceable;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1) {
    if (std::optional<fs::path> place = named_place(fd, opened)) {
      replaceable = Replaceable{std::move(*place), opened};
    }
  }
  ::close(fd);
  return replaceable;
}

// Replaces the existing regular file that `path` leads to whole; false when
// it is to be rewritten in place instead.
support::Result<bool> replace_existing(const fs::path& path, std::string_view content) {
  const support::Result<std::optional<Replaceable>> target = existing_target(path);
  if (!target) return std::unexpected(target.error());
  if (!*target) return false;
  ReplacementFile replacement((*target)->place, (*target)->existing);
  const support::Result<Placement> placed = replacement.replace_with(content);
  if (!placed) return std::unexpected(placed.error());
  return *placed == Placement::kPlaced;
}

}  // namespace

support::Result<void> write_output_file(const fs::path& path, std::string_view content) {
  for (int round = 0; round < kCreateRounds; ++round) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      // Devices, pipes and directories are opened as they are (a directory
      // then fails as it should).
      if (!S_ISREG(status.st_mode)) break;
      const support::Result<bool> replaced = replace_existing(path, content);
      if (!replaced) return std::unexpected(replaced.error());
      if (*replaced) return {};
      break;
    }
    if (errno != ENOENT) return support::fail_with_system_error(errno);
    // Nothing there yet, or a link that leads to nothing yet, which the
    // system has just let us follow.
    std::expected<CreationPlace, int> place = creation_place(path.string());
    if (!place) {
      if (place.error() != EEXIST) return support::fail_with_system_error(place.error());
      continue;
    }
    ReplacementFile new_file(std::move(*place));
    const support::Result<Placement> placed = new_file.replace_with(content);
    if (!placed) return std::unexpected(placed.error());
    if (*placed == Placement::kPlaced) return {};
    // Something came to the name meanwhile: an existing output now.
  }
  return support::write_file(path.string(), content);
}

}  // namespace scriblon::cli
