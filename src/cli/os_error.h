#pragma once

#include <string>
#include <system_error>

#include "support/error_chain.h"

namespace scriblon::cli {

// An error whose outer message names the step and whose one cause is the
// system's text for `error`.
support::ErrorChain os_error(std::string message, const std::error_code& error);

}  // namespace scriblon::cli
