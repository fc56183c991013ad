#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "parser/regex.h"
#include "parser/source_lines.h"

namespace scriblon::parser {

// What ends a paragraph inside a section besides a blank line. No heading
// can: a heading follows a blank line.
struct ParagraphStops {
  const Regex& bullet;
  const Regex& ordered_item;
};

struct ParagraphLines {
  std::vector<std::string_view> lines;  // as written
  std::size_t stop = 0;                 // the first index not taken
};

// Takes consecutive non-blank lines from `start`, never reaching `end`, up
// to the first line that a stop test (when given) rejects.
ParagraphLines consume_paragraph_lines(const SourceLines& lines, std::size_t end, std::size_t start,
                                       const ParagraphStops* stops);

}  // namespace scriblon::parser
