#include "render/html_line_breaks.h"

namespace scriblon::render {

std::string with_html_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "<br/>\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace scriblon::render
