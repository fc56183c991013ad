#pragma once

#include <string>
#include <string_view>

namespace scriblon::support {

// Standard alphabet with padding, no line breaks.
std::string base64_encode(std::string_view bytes);

}  // namespace scriblon::support
