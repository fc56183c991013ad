#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "cli/final_link_target.h"
#include "cli/replacement_file.h"
#include "support/file_io.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

// The file that `path` leads to, named through its real directory, when a new
// file may take its place: none when other names share the `existing` file
// (they would keep the old content), or when the links lead somewhere that is
// not that file (links below /proc, for example).
std::optional<fs::path> replaceable_target(const fs::path& path, const struct stat* existing) {
  if (existing != nullptr && existing->st_nlink != 1) return std::nullopt;
  std::optional<LinkEnd> end = final_link_target(path);
  if (!end) return std::nullopt;
  if (existing != nullptr &&
      (!end->status || end->status->st_dev != existing->st_dev || end->status->st_ino != existing->st_ino)) {
    return std::nullopt;
  }
  return std::move(end->path);
}

}  // namespace

support::Result<void> write_output_file(const fs::path& path, std::string_view content) {
  struct stat status {};
  const struct stat* existing = ::stat(path.c_str(), &status) == 0 ? &status : nullptr;
  // Devices, pipes and directories are opened as they are (a directory then
  // fails as it should).
  if (existing != nullptr && !S_ISREG(existing->st_mode)) return support::write_file(path.string(), content);
  // Refuse a file that may not be written, as opening it would.
  if (existing != nullptr && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return support::fail_with_system_error(errno);
  }
  if (const std::optional<fs::path> target = replaceable_target(path, existing)) {
    ReplacementFile replacement(*target, existing);
    if (replacement.is_open()) {
      if (support::Result<void> written = replacement.write(content); !written) return written;
      const support::Result<bool> placed = replacement.put_in_place();
      if (!placed) return std::unexpected(placed.error());
      if (*placed) return {};
    }
  }
  return support::write_file(path.string(), content);
}

}  // namespace scriblon::cli
