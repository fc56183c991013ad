#include "parser/source_lines.h"

#include "support/unicode.h"

namespace scriblon::parser {

SourceLines::SourceLines(std::string_view source) {
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = source.find('\n', start);
    if (feed == std::string_view::npos) {
      lines_.push_back(source.substr(start));
      break;
    }
    lines_.push_back(source.substr(start, feed - start));
    start = feed + 1;
  }
  blank_.reserve(lines_.size());
  for (std::string_view line : lines_) blank_.push_back(support::trim(line).empty());
}

std::string join_lines(std::span<const std::string_view> lines) {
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
