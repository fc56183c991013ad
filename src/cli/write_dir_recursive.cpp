/*
 * Writes an embedded directory tree to disk: write_dir_recursive creates the target directory,
 * then takes the entries in stored order, writing files through write_output_file and recursing
 * into subdirectories under the final component of their paths. The first failure is returned at
 * once, and whatever was written before it stays in place. Without force, anything already present
 * at a file's output path stops the write.
 */
#include "cli/write_dir_recursive.h"

#include <optional>
#include <system_error>

#include "cli/os_error.h"
#include "cli/output_file.h"

namespace scriblon::cli {
namespace {

// The last component of a "/"-separated path; none when the path is empty or
// ends in "." or "..".
std::optional<std::string> final_component(std::string_view path) {
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  // Trailing slashes are stripped first, so "a/b/" gives "b"; a path with no slash, such as
  // "readme", is its own name.
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // An all-slash path such as "/" strips to "", which lands here as well.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::string(name);
}

support::Result<void> create_directory_with_parents(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return std::unexpected(os_error("failed to create directory: " + directory.string(), error));
  return {};
}

// Also true for a dangling link: something is in the way.
bool something_exists_at(const std::filesystem::path& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link still counts; on an error the status
  // is unknown, which counts as nothing there, and the write itself then reports the problem.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

support::Result<void> write_embedded_file(const EmbeddedFile& file, const std::filesystem::path& target,
                                          bool force) {
  auto name = entry_name_for_file(file.path);
  if (!name) return std::unexpected(std::move(name.error()));
  const std::filesystem::path output = target / *name;
  if (!force && something_exists_at(output)) return support::fail("file already exists: " + output.string());
  if (auto written = write_output_file(output, file.contents); !written) {
    return std::unexpected(std::move(written.error()).context("failed to write file: " + output.string()));
  }
  return {};
}

}  // namespace

support::Result<std::string> entry_name_for_dir(std::string_view path) {
  if (auto name = final_component(path)) return *std::move(name);
  return support::fail("embedded directory entry has no file name: " + std::string(path));
}

support::Result<std::string> entry_name_for_file(std::string_view path) {
  if (auto name = final_component(path)) return *std::move(name);
  return support::fail("embedded file entry has no file name: " + std::string(path));
}

support::Result<void> write_dir_recursive(const EmbeddedDir& dir, const std::filesystem::path& target,
                                          bool force) {
  if (auto created = create_directory_with_parents(target); !created) return created;
  for (const EmbeddedEntry& entry : dir.entries) {
    support::Result<void> result;
    if (const auto* file = std::get_if<EmbeddedFile>(&entry)) {
      result = write_embedded_file(*file, target, force);
    } else {
      // An entry that is not a file must be a directory, the variant's only other alternative.
      const auto& subdir = std::get<EmbeddedDir>(entry);
      auto name = entry_name_for_dir(subdir.path);
      if (!name) return std::unexpected(std::move(name.error()));
      // The subdirectory goes under its own final component, not its full stored path, so the
      // nesting on disk comes from the recursion alone.
      result = write_dir_recursive(subdir, target / *name, force);
    }
    if (!result) return result;
  }
  return {};
}

}  // namespace scriblon::cli
