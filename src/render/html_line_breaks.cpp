/*
 * Writes each line that support::TextLines yields, HTML-escaped, into out; the second function
 * does the same into a new string reserved at the input's size.
 */
#include "render/html_line_breaks.h"

#include "render/escape_html.h"
#include "support/text_lines.h"

namespace scriblon::render {

void append_escaped_html_with_line_breaks(std::string& out, std::string_view text) {
  bool first = true;
  for (std::string_view line : support::TextLines(text)) {
    // The separator goes only between lines, so single-line text gets none.
    if (!first) out += "<br/>\n";
    first = false;
    append_escaped_html(out, line);
  }
}

std::string escaped_html_with_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped_html_with_line_breaks(out, text);
  return out;
}

}  // namespace scriblon::render
