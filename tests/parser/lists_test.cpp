#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_source.h"

namespace scriblon::parser {
namespace {

using testing::parse_error;
using testing::parse_sections_of;
using testing::section_at;
using testing::with_cover;

// The item tree as text: "id:text" per item, children in brackets.
std::string outline(const std::vector<ast::ListItemNode>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ' ';
    out += item.node_id + ":" + item.text;
    if (!item.children.empty()) out += " [" + outline(item.children) + "]";
  }
  return out;
}

// Each list of section 1 (under heading "1 A") as "id{items}", other blocks
// by their id.
std::string blocks_of(std::string_view body) {
  const auto sections = parse_sections_of("1 A\n\n" + std::string(body));
  if (sections.empty()) return "";
  std::string out;
  for (const auto& child : section_at(sections, 0).children) {
    if (!out.empty()) out += " | ";
    out += child.node_id();
    if (const auto* ordered = std::get_if<ast::OrderedListNode>(&child)) {
      out += "{" + outline(ordered->items) + "}";
    } else if (const auto* bullets = std::get_if<ast::BulletListNode>(&child)) {
      out += "{" + outline(bullets->items) + "}";
    }
  }
  return out;
}

TEST(ListsTest, BuildsListsAndItemIds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1) a\n2) b\n3) c\n", "ol-1-0{li-1-o0-0:a li-1-o0-1:b li-1-o0-2:c}"},
      {"- a\n  - b\n    - c\n- d\n", "bl-1-0{li-1-b0-0:a [li-1-b0-1:b [li-1-b0-2:c]] li-1-b0-3:d}"},
      {"- a\n  - b\n  - c\n    - d\n  - e\n",
       "bl-1-0{li-1-b0-0:a [li-1-b0-1:b li-1-b0-2:c [li-1-b0-3:d] li-1-b0-4:e]}"},
      // An ordered item ends a bullet block and the other way round.
      {"1) a\n- b\n1) c\n", "ol-1-0{li-1-o0-0:a} | bl-1-1{li-1-b1-0:b} | ol-1-2{li-1-o2-0:c}"},
      {"1) a\n\n1) b\n", "ol-1-0{li-1-o0-0:a} | ol-1-1{li-1-o1-0:b}"},
      {"- a\n\n- b\n", "bl-1-0{li-1-b0-0:a} | bl-1-1{li-1-b1-0:b}"},
      {"- a\nafter\n", "bl-1-0{li-1-b0-0:a} | p-1-0"},
      {"1) a\nafter\n", "ol-1-0{li-1-o0-0:a} | p-1-0"},
      {"- a\n\nbetween\n\n1) b\n", "bl-1-0{li-1-b0-0:a} | p-1-0 | ol-1-1{li-1-o1-0:b}"},
      // Not items: no white space after the marker.
      {"1)a\n-a\n", "p-1-0"},
      // Item texts are trimmed and may look like other constructs.
      {"-   spaced out\xC2\xA0\n- 1) x\n- 2 Next\n",
       "bl-1-0{li-1-b0-0:spaced out li-1-b0-1:1) x li-1-b0-2:2 Next}"},
      {"1)   spaced out\xC2\xA0\n2) b\n", "ol-1-0{li-1-o0-0:spaced out li-1-o0-1:b}"},
      // A heading-like line under a list line is no heading; it is text.
      {"- a\n2 Next\n", "bl-1-0{li-1-b0-0:a} | p-1-0"},
      // Indentation counts bytes: one U+00A0 is a step of two.
      {"- a\n\xC2\xA0- b\n", "bl-1-0{li-1-b0-0:a [li-1-b0-1:b]}"},
      {"1) a\n2) \xE2\x80\x83"
       "b\n",
       "ol-1-0{li-1-o0-0:a li-1-o0-1:b}"},
      // U+180E is not white space, so this is no bullet.
      {"-\xE1\xA0\x8Ex\n", "p-1-0"},
      // Any Unicode white space separates the marker.
      {"-\xE3\x80\x80x\n", "bl-1-0{li-1-b0-0:x}"},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(blocks_of(body), expected) << body;
}

TEST(ListsTest, ListItemsInSectionWithDottedNumber) {
  const auto sections = parse_sections_of("1 A\n\n1.1. B\n\nx\n\n- a\n1) b\n");
  const auto& children = section_at(sections, 1).children;
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(std::get<ast::BulletListNode>(children[1]).items.at(0).node_id, "li-1.1.-b0-0");
  EXPECT_EQ(std::get<ast::OrderedListNode>(children[2]).items.at(0).node_id, "li-1.1.-o1-0");
}

TEST(ListsTest, ViolationsReportTheirMessages) {
  // Section "1 A" is on line 6, so the body lines start on line 8.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2) a\n", "Line 8: Numbered list must be sequential: expected 1, got 2."},
      {"0) a\n", "Line 8: Numbered list must be sequential: expected 1, got 0."},
      {"1) a\n3) c\n", "Line 9: Numbered list must be sequential: expected 2, got 3."},
      {"1) a\n\n2) b\n", "Line 10: Numbered list must be sequential: expected 1, got 2."},
      {"1) a\n   more\n", "Line 9: Ordered list items must start at column 0."},
      {"1) a\n  - b\n", "Line 9: Ordered list items must start at column 0."},
      {"\xD9\xA1) a\n", "invalid digit found in string"},
      {"18446744073709551616) a\n", "number too large to fit in target type"},
      {" - a\n", "Line 8: Nested bullet indentation must use exact 2-space steps."},
      {"- a\n\xE3\x80\x80- b\n", "Line 9: Nested bullet indentation must use exact 2-space steps."},
      {"      - a\n", "Line 8: Nested bullet list maximum depth is 3 levels (0..2 indentation levels)."},
      {"- a\n" + std::string(5'000, ' ') + "- b\n",
       "Line 9: Nested bullet list maximum depth is 3 levels (0..2 indentation levels)."},
      {"- a\n    - b\n", "Line 9: Nested bullet list level jump is not allowed."},
      {"  - a\n", "Line 8: Invalid nested bullet structure."},
      {"    - a\n", "Line 8: Invalid nested bullet structure."},
      // Every line of the block is checked before the items are nested.
      {"  - a\n   - b\n", "Line 9: Nested bullet indentation must use exact 2-space steps."},
      {"Text\n  - a\n", "Line 9: Invalid nested bullet structure."},
      // The continuation line ends the block and is then an indented paragraph.
      {"- a\n  continued\n", "Line 9: Paragraphs must not start with whitespace."},
  };
  for (const auto& [body, message] : cases) {
    EXPECT_EQ(parse_error(with_cover("1 A\n\n" + body)), message) << body;
  }
}

}  // namespace
}  // namespace scriblon::parser
