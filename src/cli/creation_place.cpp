#include "cli/creation_place.h"

#include <system_error>
#include <utility>

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it reports a loop.
constexpr int kMaxLinks = 40;

}  // namespace

std::optional<fs::path> creation_place(const fs::path& path) {
  std::error_code error;
  fs::path place = path;
  for (int links = 0; fs::is_symlink(place, error); ++links) {
    if (links == kMaxLinks) return std::nullopt;
    fs::path next = fs::read_symlink(place, error);
    if (error) return std::nullopt;
    place = next.is_absolute() ? std::move(next) : place.parent_path() / next;
  }
  return place;
}

}  // namespace scriblon::cli
