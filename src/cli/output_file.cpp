#include "cli/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "support/file_io.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

std::unexpected<support::ErrorChain> fail_with(int error_number) {
  return support::fail(support::system_error_text(error_number));
}

// Permissions of the file that is replaced, or those a newly created file gets.
mode_t mode_for(const fs::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

support::Result<void> write_output_file(const fs::path& path, std::string_view content) {
  std::error_code error;
  // Writing through a link writes the file it leads to.
  fs::path target = path;
  if (fs::is_symlink(path, error)) {
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) target = std::move(resolved);
  }
  // Devices, pipes and directories are opened as they are (a directory then
  // fails as it should); only a regular file is ever replaced.
  const fs::file_status status = fs::status(target, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) return support::write_file(target.string(), content);
  // Refuse a file that may not be written, as opening it would.
  if (fs::exists(status) && ::access(target.c_str(), W_OK) != 0) return fail_with(errno);

  std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return fail_with(errno);
  ::close(fd);
  if (support::Result<void> written = support::write_file(temporary, content); !written) {
    ::unlink(temporary.c_str());
    return written;
  }
  if (::chmod(temporary.c_str(), mode_for(target)) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error_number = errno;
    ::unlink(temporary.c_str());
    return fail_with(error_number);
  }
  return {};
}

}  // namespace scriblon::cli
