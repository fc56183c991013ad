#include "render/section_anchor.h"

#include "support/unicode.h"

namespace scriblon::render {

std::string section_anchor(const ast::SectionNode& section) {
  if (!section.node_id.empty()) return sanitize_id(section.node_id);
  return sanitize_id(section.number + "-" + section.title);
}

std::string sanitize_id(std::string_view text) {
  // Mapping and hyphen collapsing in one pass: a hyphen is only written when
  // the previous output character is not one, and outer hyphens are dropped.
  std::string out;
  out.reserve(text.size());
  bool pending_hyphen = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = support::next_code_point(text, pos);
    char kept;
    if (c >= U'A' && c <= U'Z') {
      kept = static_cast<char>(c - U'A' + U'a');
    } else if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_') {
      kept = static_cast<char>(c);
    } else {
      if (c == U'-' || c == U'.' || support::is_white_space(c)) pending_hyphen = true;
      continue;
    }
    if (pending_hyphen && !out.empty()) out += '-';
    pending_hyphen = false;
    out += kept;
  }
  return out;
}

}  // namespace scriblon::render
