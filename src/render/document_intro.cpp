/*
 * Builds the intro section by appending escaped document fields in a fixed order: the title
 * heading, then the subtitle and description when present, then the metadata list when it is not
 * empty.
 */
#include "render/document_intro.h"

#include "render/escape_html.h"
#include "render/html_line_breaks.h"

namespace scriblon::render {

std::string render_document_intro(const ast::Document& document) {
  std::string out = "<section class=\"scb-doc-intro\"><h1>";
  out += escape_html(document.title);
  out += "</h1>";
  // The subtitle reuses the cover's class, with its colour set inline.
  if (document.subtitle) {
    out += "<p class=\"cover-subtitle\" style=\"color:#5a6676;\">";
    out += escape_html(*document.subtitle);
    out += "</p>";
  }
  if (document.description) {
    out += "<p class=\"scb-paragraph\">";
    // Unlike the title, the description goes through the line-break helper, so its line feeds are
    // kept in the output.
    append_escaped_html_with_line_breaks(out, *document.description);
    out += "</p>";
  }
  if (!document.metadata.empty()) {
    out += "<ul class=\"scb-doc-meta\">";
    // Entries appear in the metadata container's own iteration order.
    for (const auto& [key, value] : document.metadata) {
      out += "<li><strong>";
      out += escape_html(key);
      out += "</strong>: ";
      out += escape_html(value);
      out += "</li>";
    }
    out += "</ul>";
  }
  out += "</section>";
  return out;
}

}  // namespace scriblon::render
