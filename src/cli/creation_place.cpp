#include "cli/creation_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <string_view>
#include <utility>

namespace scriblon::cli {
namespace {

using support::FileDescriptor;

// As many links as the kernel follows in one path before it reports a loop.
constexpr int kMaxLinks = 40;

// A path's text split before its last name.
struct LastName {
  std::string_view folder;  // what leads to the folder, ending in '/', or empty
  std::string name;         // empty for the root
  bool trailing_slash = false;
};

LastName last_name(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == '/') --end;
  const std::size_t slash = end == 0 ? std::string_view::npos : text.rfind('/', end - 1);
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  return {text.substr(0, start), std::string(text.substr(start, end - start)), end < text.size()};
}

// The system's fs.protected_symlinks setting; on when it cannot be read.
bool links_protected() {
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  char value = '1';
  setting >> value;
  return value != '0';
}

// The rule the system applies to a link at a last place: in a sticky folder
// that all may write, only its owner follows it, unless it belongs to the
// folder's owner.
bool system_follows(const struct stat& folder, const struct stat& link) {
  // The file-system user, which is the effective user for this program.
  if (link.st_uid == ::geteuid()) return true;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  if (folder.st_uid == link.st_uid) return true;
  return !links_protected();
}

// The text of the link held by `link` (O_PATH).
std::expected<std::string, int> link_text(int link) {
  char target[PATH_MAX];
  const ssize_t length = ::readlinkat(link, "", target, sizeof target);
  if (length < 0) return std::unexpected(errno);
  if (static_cast<std::size_t>(length) == sizeof target) return std::unexpected(ENAMETOOLONG);
  return std::string(target, static_cast<std::size_t>(length));
}

// One resolution of a path: the links it has followed so far.
class Walk {
 public:
  // The folder that `text` leads to, every name in it a folder on the way:
  // from the root for an absolute text, else from `start` (AT_FDCWD or a held
  // folder). Links are followed whoever owns them, as the system follows
  // links in folder position, their own texts walked the same way.
  std::expected<FileDescriptor, int> folder(int start, std::string_view text) {
    FileDescriptor folder(
        ::openat(start, text.starts_with('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return std::unexpected(errno);
    while (!text.empty()) {
      const std::size_t slash = text.find('/');
      const std::string part(text.substr(0, slash));
      text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
      if (part.empty()) continue;
      FileDescriptor found(::openat(folder.get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (found.get() < 0) return std::unexpected(errno);
      struct stat status {};
      if (::fstat(found.get(), &status) != 0) return std::unexpected(errno);
      if (S_ISLNK(status.st_mode)) {
        if (!count_link()) return std::unexpected(ELOOP);
        const std::expected<std::string, int> target = link_text(found.get());
        if (!target) return std::unexpected(target.error());
        std::expected<FileDescriptor, int> reached = this->folder(folder.get(), *target);
        if (!reached) return reached;
        folder = std::move(*reached);
      } else if (!S_ISDIR(status.st_mode)) {
        return std::unexpected(ENOTDIR);
      } else {
        folder = std::move(found);
      }
    }
    return folder;
  }

  // False once the link to follow is one more than the system follows.
  bool count_link() { return ++links_ <= kMaxLinks; }

 private:
  int links_ = 0;
};

}  // namespace

std::expected<CreationPlace, int> creation_place(const std::string& path) {
  Walk walk;
  // The folder of the link whose text is being followed; relative texts
  // start there.
  FileDescriptor link_folder;
  std::string text = path;
  for (;;) {
    if (text.empty()) return std::unexpected(ENOENT);
    const LastName last = last_name(text);
    if (last.name.empty()) return std::unexpected(EEXIST);
    std::expected<FileDescriptor, int> folder =
        walk.folder(link_folder.get() >= 0 ? link_folder.get() : AT_FDCWD, last.folder);
    if (!folder) return std::unexpected(folder.error());
    // Create-or-truncate makes no file at a name that ends in a slash.
    if (last.trailing_slash) return std::unexpected(EISDIR);
    // The very link whose owner is checked and whose text is taken.
    const FileDescriptor found(::openat(folder->get(), last.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (found.get() < 0) {
      if (errno == ENOENT) return CreationPlace{std::move(*folder), last.name, std::nullopt};
      return std::unexpected(errno);
    }
    struct stat link {};
    if (::fstat(found.get(), &link) != 0) return std::unexpected(errno);
    if (!S_ISLNK(link.st_mode)) return CreationPlace{std::move(*folder), last.name, link};
    // The system counts the link before it applies its rule.
    if (!walk.count_link()) return std::unexpected(ELOOP);
    struct stat folder_status {};
    if (::fstat(folder->get(), &folder_status) != 0) return std::unexpected(errno);
    if (!system_follows(folder_status, link)) return std::unexpected(EACCES);
    std::expected<std::string, int> target = link_text(found.get());
    if (!target) return std::unexpected(target.error());
    text = std::move(*target);
    link_folder = std::move(*folder);
  }
}

}  // namespace scriblon::cli
