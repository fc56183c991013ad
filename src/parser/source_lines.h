#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scriblon::parser {

// The source cut at every line feed, as views into the source, with each
// line's blankness worked out once.
class SourceLines {
 public:
  explicit SourceLines(std::string_view source);

  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t index) const { return lines_[index]; }
  // Empty after trimming White_Space.
  bool is_blank(std::size_t index) const { return blank_[index]; }

 private:
  std::vector<std::string_view> lines_;
  std::vector<bool> blank_;
};

// The lines joined with one line feed between them.
std::string join_lines(std::span<const std::string_view> lines);

// True when the line's first character is U+0020.
inline bool starts_with_space(std::string_view line) { return !line.empty() && line.front() == ' '; }

}  // namespace scriblon::parser
