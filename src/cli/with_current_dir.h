#pragma once

#include <filesystem>
#include <type_traits>
#include <utility>

#include "support/error_chain.h"

namespace scriblon::cli {

// Makes `directory` current and returns the directory that was current
// before.
support::Result<std::filesystem::path> enter_directory(const std::filesystem::path& directory);

// Makes `previous` current again.
support::Result<void> restore_directory(const std::filesystem::path& previous);

// Runs `step` (returning a support::Result) with `directory` as the current
// directory and always changes back. A failure to change back replaces the
// step's own outcome.
template <typename Step>
std::invoke_result_t<Step> with_current_dir(const std::filesystem::path& directory, Step&& step) {
  support::Result<std::filesystem::path> previous = enter_directory(directory);
  if (!previous) return std::unexpected(std::move(previous.error()));
  std::invoke_result_t<Step> result = std::forward<Step>(step)();
  if (support::Result<void> restored = restore_directory(*previous); !restored) {
    return std::unexpected(std::move(restored.error()));
  }
  return result;
}

}  // namespace scriblon::cli
