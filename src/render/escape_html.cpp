/*
 * Escapes the five HTML-special characters, either appending to a caller's string or building a
 * fresh one.
 */
#include "render/escape_html.h"

namespace scriblon::render {

void append_escaped_html(std::string& out, std::string_view text) {
  // Copies the runs between special characters whole.
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&#39;"; break;
      default: continue;
    }
    // For "a<b", at index 1 "a" and "&lt;" are added and run becomes 2; the final append adds "b".
    out.append(text, run, i - run);
    out += entity;
    run = i + 1;
  }
  out.append(text, run);
}

std::string escape_html(std::string_view text) {
  std::string out;
  // Only a lower bound, since each entity is longer than the character it replaces.
  out.reserve(text.size());
  append_escaped_html(out, text);
  return out;
}

}  // namespace scriblon::render
