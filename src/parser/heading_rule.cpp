#include "parser/heading_rule.h"

namespace scriblon::parser {

bool HeadingRule::is_heading_line(std::size_t index) const {
  if (index + 1 >= lines_.size() || !lines_.is_blank(index + 1)) return false;
  if (index != 0 && index != body_start_ && !lines_.is_blank(index - 1)) return false;
  return heading_.matches(lines_[index]);
}

std::optional<std::size_t> find_body_start(const SourceLines& lines, const Regex& heading) {
  // Before the body start is known, only "first line or after a blank line"
  // places a heading; a body start of 0 says exactly that.
  const HeadingRule rule(lines, heading, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (rule.is_heading_line(i)) return i;
  }
  return std::nullopt;
}

}  // namespace scriblon::parser
