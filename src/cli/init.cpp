#include "cli/init.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "cli/os_error.h"
#include "cli/sample/init_sample.h"
#include "cli/write_dir_recursive.h"

namespace scriblon::cli {
namespace {

// Fails when the existing directory `path` may not receive the sample.
support::Result<void> check_existing_directory(const std::string& path, bool force) {
  DIR* listing = ::opendir(path.c_str());
  if (listing == nullptr) {
    return std::unexpected(os_error("failed to read target directory: " + path,
                                    std::error_code(errno, std::generic_category())));
  }
  bool has_entry = false;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      has_entry = true;
      break;
    }
  }
  // An error while reading the listing counts as an entry.
  if (errno != 0) has_entry = true;
  ::closedir(listing);
  if (has_entry && !force) {
    return support::fail("target directory already exists and is not empty: " + path +
                         " (use --force to overwrite)");
  }
  return {};
}

}  // namespace

support::Result<void> handle_init(const std::string& path, bool force) {
  struct stat metadata {};
  if (::stat(path.c_str(), &metadata) == 0) {
    if (!S_ISDIR(metadata.st_mode)) return support::fail("target exists but is not a directory: " + path);
    if (auto allowed = check_existing_directory(path, force); !allowed) return allowed;
  }
  // A missing target, and its missing parents, are created by the writer.
  return write_dir_recursive(init_sample(), path, force);
}

}  // namespace scriblon::cli
