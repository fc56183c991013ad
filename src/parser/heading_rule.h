#pragma once

#include <cstddef>
#include <optional>

#include "parser/regex.h"
#include "parser/source_lines.h"

namespace scriblon::parser {

// Decides whether a line is a section heading: it matches the heading
// pattern, a blank line follows it, and it is the first line, the body start
// or follows a blank line.
class HeadingRule {
 public:
  HeadingRule(const SourceLines& lines, const Regex& heading, std::size_t body_start)
      : lines_(lines), heading_(heading), body_start_(body_start) {}

  bool is_heading_line(std::size_t index) const;

 private:
  const SourceLines& lines_;
  const Regex& heading_;
  std::size_t body_start_;
};

// The index of the first heading line, if any.
std::optional<std::size_t> find_body_start(const SourceLines& lines, const Regex& heading);

}  // namespace scriblon::parser
