#pragma once

#include <string>
#include <string_view>

namespace scriblon::render {

// Appends `text` escaped, with every line feed written as "<br/>\n".
void append_escaped_html_with_line_breaks(std::string& out, std::string_view text);

// The same, as a new text.
std::string escaped_html_with_line_breaks(std::string_view text);

}  // namespace scriblon::render
