#include "render/html_line_breaks.h"

#include "render/escape_html.h"

namespace scriblon::render {

void append_escaped_html_with_line_breaks(std::string& out, std::string_view text) {
  std::size_t line_start = 0;
  for (std::size_t feed = text.find('\n'); feed != std::string_view::npos;
       feed = text.find('\n', line_start)) {
    append_escaped_html(out, text.substr(line_start, feed - line_start));
    out += "<br/>\n";
    line_start = feed + 1;
  }
  append_escaped_html(out, text.substr(line_start));
}

std::string escaped_html_with_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped_html_with_line_breaks(out, text);
  return out;
}

}  // namespace scriblon::render
