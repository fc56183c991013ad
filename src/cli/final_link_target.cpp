#include "cli/final_link_target.h"

#include <linux/limits.h>
#include <unistd.h>

#include <string>

namespace scriblon::cli {
namespace {

// As many links as the kernel follows before it reports a loop.
constexpr int kMaxLinks = 40;

}  // namespace

std::optional<LinkEnd> final_link_target(const std::filesystem::path& path) {
  std::filesystem::path current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) return LinkEnd{std::move(current), std::nullopt};
    if (!S_ISLNK(status.st_mode)) return LinkEnd{std::move(current), status};
    // Links below /proc report no size, so the buffer has the largest one.
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) == text.size()) return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    std::filesystem::path next(std::move(text));
    current = next.is_absolute() ? std::move(next) : current.parent_path() / next;
  }
  return std::nullopt;
}

}  // namespace scriblon::cli
