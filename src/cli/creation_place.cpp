#include "cli/creation_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <string_view>
#include <utility>

namespace scriblon::cli {
namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int kMaxLinks = 40;

// A path's text split before its last name.
struct LastName {
  std::string folder;  // what leads to the folder, ending in '/', or empty
  std::string name;    // empty for the root
  bool trailing_slash = false;
};

LastName last_name(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '/') --end;
  const std::size_t slash = end == 0 ? std::string_view::npos : text.rfind('/', end - 1);
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  return {std::string(text.substr(0, start)), std::string(text.substr(start, end - start)),
          end < text.size()};
}

// The system's fs.protected_symlinks setting; on when it cannot be read.
bool links_protected() {
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  char value = '1';
  setting >> value;
  return value != '0';
}

// The rule the system applies to a link that is the last component of a
// path: in a sticky folder that all may write, only its owner follows it,
// unless it belongs to the folder's owner.
bool system_follows(const struct stat& folder, const struct stat& link) {
  // The file-system user, which is the effective user for this program.
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  if (folder.st_uid == link.st_uid) return true;
  return !links_protected();
}

}  // namespace

std::expected<CreationPlace, int> creation_place(const std::string& path) {
  // The folder of the link whose text is being followed; relative texts
  // start there.
  support::FileDescriptor link_folder;
  std::string text = path;
  for (int links = 0;; ++links) {
    if (text.empty()) return std::unexpected(ENOENT);
    const LastName last = last_name(text);
    if (last.name.empty()) return std::unexpected(EEXIST);
    // With "/." the folder's own last component is followed as any folder on
    // the way is, not as a last component.
    support::FileDescriptor folder(::openat(link_folder.get() >= 0 ? link_folder.get() : AT_FDCWD,
                                            (last.folder + ".").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return std::unexpected(errno);
    // Create-or-truncate makes no file at a name that ends in a slash.
    if (last.trailing_slash) return std::unexpected(EISDIR);
    // The very link whose owner is checked and whose text is taken.
    const support::FileDescriptor found(
        ::openat(folder.get(), last.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (found.get() < 0) {
      if (errno == ENOENT) return CreationPlace{std::move(folder), last.name};
      return std::unexpected(errno);
    }
    struct stat link {};
    struct stat folder_status {};
    if (::fstat(found.get(), &link) != 0 || ::fstat(folder.get(), &folder_status) != 0) {
      return std::unexpected(errno);
    }
    if (!S_ISLNK(link.st_mode)) return std::unexpected(EEXIST);
    if (links == kMaxLinks) return std::unexpected(ELOOP);
    if (!system_follows(folder_status, link)) return std::unexpected(EACCES);
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(found.get(), "", target, sizeof target);
    if (length < 0) return std::unexpected(errno);
    if (static_cast<std::size_t>(length) == sizeof target) return std::unexpected(ENAMETOOLONG);
    text.assign(target, static_cast<std::size_t>(length));
    link_folder = std::move(folder);
  }
}

}  // namespace scriblon::cli
