/*
 * Splits the source into line views with a blank flag for each, worked out once, and joins views
 * back into text.
 */
#include "parser/source_lines.h"

#include "support/text_lines.h"
#include "support/unicode.h"

namespace scriblon::parser {

// The lines are views into `source`, which must outlive this object.
SourceLines::SourceLines(std::string_view source) {
  for (std::string_view line : support::TextLines(source)) lines_.push_back(line);
  blank_.reserve(lines_.size());
  for (std::string_view line : lines_) blank_.push_back(support::trim(line).empty());
}

std::string join_lines(std::span<const std::string_view> lines) {
  // One line feed per gap plus every line, so "ab" and "c" give 4; no lines give an empty string.
  std::size_t size = lines.empty() ? 0 : lines.size() - 1;
  for (std::string_view line : lines) size += line.size();
  std::string joined;
  joined.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace scriblon::parser
