#include "parser/section_numbering.h"

#include <string>

#include "parser/line_error.h"
#include "support/unsigned_decimal.h"

namespace scriblon::parser {

namespace {

std::string dotted(const NumberTuple& number) {
  std::string text;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(number[i]);
  }
  return text;
}

}  // namespace

support::Result<NumberTuple> read_number_tuple(std::string_view key) {
  NumberTuple number;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = key.find('.', start);
    const auto component = support::parse_unsigned_decimal(key.substr(start, dot - start));
    if (!component) return std::unexpected(component.error());
    number.push_back(*component);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return number;
}

support::Result<void> SectionNumbering::declare(const NumberTuple& number, std::string_view key,
                                                std::size_t line_number) {
  if (declared_.contains(number)) {
    return line_error(line_number, "Duplicate section number '" + std::string(key) + "' is forbidden.");
  }
  const NumberTuple parent(number.begin(), number.end() - 1);
  if (!parent.empty() && !declared_.contains(parent)) {
    return line_error(line_number, "Invalid hierarchy: parent section '" + dotted(parent) + "' is missing.");
  }
  const std::uint64_t last = number.back();
  const auto previous = last_child_.find(parent);
  if (previous != last_child_.end()) {
    if (last != previous->second + 1) {
      return line_error(line_number, "Section numbering jump: expected " +
                                         std::to_string(previous->second + 1) + ", got " +
                                         std::to_string(last) + ".");
    }
  } else if (parent.empty()) {
    if (last > 1) return line_error(line_number, "First section under ROOT must start with 0 or 1.");
  } else if (last != 1) {
    return line_error(line_number, "First subsection must start with 1.");
  }
  last_child_[parent] = last;
  declared_.insert(number);
  return {};
}

}  // namespace scriblon::parser
