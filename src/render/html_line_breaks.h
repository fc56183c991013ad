#pragma once

#include <string>
#include <string_view>

namespace scriblon::render {

// `text` with every line feed replaced by "<br/>\n"; nothing else changes.
std::string with_html_line_breaks(std::string_view text);

}  // namespace scriblon::render
