#include "cli/os_error.h"

#include "support/file_io.h"

namespace scriblon::cli {

support::ErrorChain os_error(std::string message, const std::error_code& error) {
  // Same wording as the file helpers use for their own failures.
  std::string cause =
      error.category() == std::system_category() || error.category() == std::generic_category()
          ? support::system_error_text(error.value())
          : error.message();
  return support::ErrorChain(std::move(cause)).context(std::move(message));
}

}  // namespace scriblon::cli
