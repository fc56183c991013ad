/*
 * Collects paragraph lines as views into the source, stopping at a blank line, at end, or, when
 * stops are given, at a bullet or ordered item.
 */
#include "parser/paragraphs.h"

namespace scriblon::parser {

ParagraphLines consume_paragraph_lines(const SourceLines& lines, std::size_t end, std::size_t start,
                                       const ParagraphStops* stops) {
  ParagraphLines result;
  std::size_t k = start;
  for (; k < end; ++k) {
    if (lines.is_blank(k)) break;
    if (stops != nullptr) {
      const std::string_view line = lines[k];
      if (stops->bullet.matches(line) || stops->ordered_item.matches(line)) break;
    }
    result.lines.push_back(lines[k]);
  }
  result.stop = k;
  return result;
}

}  // namespace scriblon::parser
