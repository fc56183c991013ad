#pragma once

#include <string>
#include <string_view>

namespace scriblon::render {

// Escapes & < > " ' for element content and double-quoted attributes.
std::string escape_html(std::string_view text);

// The same, appended to `out`.
void append_escaped_html(std::string& out, std::string_view text);

}  // namespace scriblon::render
