#include "cli/init.h"

namespace scriblon::cli {

support::Result<void> handle_init(const std::string&, bool) {
  return support::fail("init is not available yet");
}

}  // namespace scriblon::cli
