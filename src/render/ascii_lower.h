#pragma once

#include <string>
#include <string_view>

namespace scriblon::render {

// Lowers A to Z only; every other byte stays, so UTF-8 text stays intact.
std::string ascii_lower(std::string_view text);

}  // namespace scriblon::render
