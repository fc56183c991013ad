/*
 * Changes the process-wide working directory and changes it back, turning each filesystem failure
 * into an os_error that names the path involved; with_current_dir in the header pairs the two
 * calls around a step.
 */
#include "cli/with_current_dir.h"

#include <system_error>

#include "cli/os_error.h"

namespace scriblon::cli {

support::Result<std::filesystem::path> enter_directory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::path previous = std::filesystem::current_path(error);
  if (error) return std::unexpected(os_error("failed to get current working directory", error));
  std::filesystem::current_path(directory, error);
  if (error) {
    return std::unexpected(os_error("failed to change working directory to: " + directory.string(), error));
  }
  // The directory that was current before the change, kept so the caller can pass it to
  // restore_directory afterwards.
  return previous;
}

support::Result<void> restore_directory(const std::filesystem::path& previous) {
  std::error_code error;
  std::filesystem::current_path(previous, error);
  if (error) {
    return std::unexpected(
        os_error("failed to restore previous working directory: " + previous.string(), error));
  }
  return {};
}

}  // namespace scriblon::cli
