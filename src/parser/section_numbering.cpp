/*
 * Reads section keys into number tuples and checks the numbering of headings as they arrive in
 * source order. read_number_tuple turns text such as "2.3" into (2, 3), while
 * SectionNumbering::declare tests one tuple against every number declared before it and then
 * records it. The map in declare holds, for each declared number, the last component of its latest
 * child, so calls must come in document order for the sibling and parent checks to hold.
 */
#include "parser/section_numbering.h"

#include <string>

#include "parser/line_error.h"
#include "support/unsigned_decimal.h"

namespace scriblon::parser {

namespace {

// Rebuilds the dotted text without a trailing dot, so (2, 3) gives "2.3", for the missing-parent
// message.
std::string dotted(const NumberTuple& number) {
  std::string text;
  for (std::size_t i = 0; i < number.size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(number[i]);
  }
  return text;
}

}  // namespace

// For "2.3" the first find returns 1, giving "2"; the second search starts at 2, finds no dot and
// takes "3". An empty component, as in "2..3", is passed to parse_unsigned_decimal like any other.
support::Result<NumberTuple> read_number_tuple(std::string_view key) {
  NumberTuple number;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = key.find('.', start);
    // When no dot is left, dot - start is still huge, and substr clamps it to the rest of the key.
    const auto component = support::parse_unsigned_decimal(key.substr(start, dot - start));
    if (!component) return std::unexpected(component.error());
    number.push_back(*component);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return number;
}

// Checks run as duplicate, then missing parent, then sibling step; a failing number is not
// recorded.
support::Result<void> SectionNumbering::declare(const NumberTuple& number, std::string_view key,
                                                std::size_t line_number) {
  // The slot found for the duplicate test is where the number is recorded:
  // deep numbers make every comparison long, so each search is made once.
  const auto slot = declared_.lower_bound(number);
  if (slot != declared_.end() && slot->first == number) {
    return line_error(line_number, "Duplicate section number '" + std::string(key) + "' is forbidden.");
  }
  // Points at the counter for numbers sharing this parent: last_top_level_ for one component,
  // otherwise the parent's map value.
  std::optional<std::uint64_t>* last_sibling = &last_top_level_;
  if (number.size() > 1) {
    const NumberTuple parent(number.begin(), number.end() - 1);
    const auto found = declared_.find(parent);
    if (found == declared_.end()) {
      return line_error(line_number,
                        "Invalid hierarchy: parent section '" + dotted(parent) + "' is missing.");
    }
    // A pointer into a std::map value stays valid through the later emplace_hint, which moves no
    // existing node.
    last_sibling = &found->second;
  }
  const std::uint64_t last = number.back();
  // If parent 2 last recorded child 3, then 2.4 passes and 2.5 fails with "expected 4, got 5".
  if (*last_sibling) {
    if (last != **last_sibling + 1) {
      return line_error(line_number, "Section numbering jump: expected " +
                                         std::to_string(**last_sibling + 1) + ", got " +
                                         std::to_string(last) + ".");
    }
  } else if (number.size() == 1) {
    // No sibling yet: the top level accepts 0 or 1, and a subsection must start at 1.
    if (last > 1) return line_error(line_number, "First section under ROOT must start with 0 or 1.");
  } else if (last != 1) {
    return line_error(line_number, "First subsection must start with 1.");
  }
  *last_sibling = last;
  // The new number has no children yet, hence std::nullopt.
  declared_.emplace_hint(slot, number, std::nullopt);
  return {};
}

}  // namespace scriblon::parser
