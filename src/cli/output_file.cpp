#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "cli/replacement_file.h"
#include "cli/signal_cleanup.h"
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

// Where a new file may take the place of the file that `path` leads to, with
// the status of what it replaces (none when `path` leads to nothing yet).
struct Replaceable {
  fs::path place;
  std::optional<struct stat> existing;
};

// Opens `path` as create-or-truncate would, without truncating, so that the
// system follows the links and refuses what it would refuse there (loops,
// links and files of others in sticky folders, files that may not be
// written). A file that this open creates is removed again at once: the new
// content takes its place whole. None when the file is to be rewritten in
// place: it has other names, is no regular file, or its place is unknown.
support::Result<std::optional<Replaceable>> replaceable_target(const fs::path& path, bool exists) {
  // No signal may end the process between making and removing the file.
  const EndingSignalsHeld held;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return support::fail_with_system_error(errno);
  struct stat opened {};
  std::optional<Replaceable> replaceable;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1) {
    if (std::optional<fs::path> place = named_place(fd, opened)) {
      if (exists) {
        replaceable = Replaceable{std::move(*place), opened};
      } else if (::unlink(place->c_str()) == 0) {
        replaceable = Replaceable{std::move(*place), std::nullopt};
      }
    }
  }
  ::close(fd);
  return replaceable;
}

}  // namespace

support::Result<void> write_output_file(const fs::path& path, std::string_view content) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return support::fail_with_system_error(errno);
  // Devices, pipes and directories are opened as they are (a directory then
  // fails as it should).
  if (exists && !S_ISREG(status.st_mode)) return support::write_file(path.string(), content);
  const support::Result<std::optional<Replaceable>> target = replaceable_target(path, exists);
  if (!target) return std::unexpected(target.error());
  if (*target) {
    const std::optional<struct stat>& existing = (*target)->existing;
    ReplacementFile replacement((*target)->place, existing ? &*existing : nullptr);
    const support::Result<bool> replaced = replacement.replace_with(content);
    if (!replaced) return std::unexpected(replaced.error());
    if (*replaced) return {};
  }
  return support::write_file(path.string(), content);
}

}  // namespace scriblon::cli
