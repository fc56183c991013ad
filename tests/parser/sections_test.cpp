#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/node_ids.h"
#include "test_source.h"

namespace scriblon::parser {
namespace {

using testing::parse_error;
using testing::parse_sections_of;
using testing::section_at;
using testing::with_cover;

// Headings separated by blank lines, each with no body.
std::string headings(const std::vector<std::string>& numbers) {
  // The blank line after each heading is needed: a numbered line directly under text is paragraph
  // text.
  std::string body;
  for (const auto& number : numbers) body += number + " Title\n\n";
  return body;
}

// Gives "1" repeated components times with dots between, for example 3 gives "1.1.1"; 0 or 1 gives
// "1"; the length is 2 * components - 1.
std::string dotted_ones(std::size_t components) {
  std::string number = "1";
  for (std::size_t i = 1; i < components; ++i) number += ".1";
  return number;
}

// The first root may be 0 or 1, a trailing dot and leading zeros do not change the number, and
// "1.1" to "2" and back to "1.2" is allowed.
TEST(SectionNumberingTest, AcceptsValidSequences) {
  const std::vector<std::vector<std::string>> sequences = {
      {"0", "1"},
      {"1", "1.1", "2", "1.2"},  // a parent may be revisited
      {"1", "2", "1.1", "1.2"},
      {"0", "0.1"},
      {"1.", "1.1.", "1.1.1"},
      {"01", "1.01", "02"},
  };
  for (const auto& sequence : sequences) {
    EXPECT_EQ(parse_error(with_cover(headings(sequence))), "ok") << headings(sequence);
  }
}

TEST(SectionNumberingTest, ViolationsReportTheirMessages) {
  // Headings start on line 6 and follow each other every second line.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"2"}, "Line 6: First section under ROOT must start with 0 or 1."},
      {{"1", "3"}, "Line 8: Section numbering jump: expected 2, got 3."},
      // A revisited parent goes on from its last child.
      {{"1", "1.1", "2", "1.3"}, "Line 12: Section numbering jump: expected 2, got 3."},
      {{"1", "1.2"}, "Line 8: First subsection must start with 1."},
      {{"1", "1.0"}, "Line 8: First subsection must start with 1."},
      {{"1", "2.1"}, "Line 8: Invalid hierarchy: parent section '2' is missing."},
      {{"1", "1.1.1"}, "Line 8: Invalid hierarchy: parent section '1.1' is missing."},
      {{"1", "1.1", "01.02.5"}, "Line 10: Invalid hierarchy: parent section '1.2' is missing."},
      {{"1", "1."}, "Line 8: Duplicate section number '1' is forbidden."},
      {{"1", "01"}, "Line 8: Duplicate section number '01' is forbidden."},
      {{"1", "2024"}, "Line 8: Section numbering jump: expected 2, got 2024."},
      {{dotted_ones(256)}, "Line 6: Section nesting too deep."},
      // Close to the line length limit the patterns still match in full.
      {{dotted_ones(4'996)}, "Line 6: Section nesting too deep."},
      {{"1", dotted_ones(255)},
       "Line 8: Invalid hierarchy: parent section '" + dotted_ones(254) + "' is missing."},
      // Arabic-Indic one: a digit to the pattern, not to the number reader.
      {{"\xD9\xA1"}, "invalid digit found in string"},
      {{"1", "1.\xD9\xA1"}, "invalid digit found in string"},
      {{"18446744073709551615"}, "Line 6: First section under ROOT must start with 0 or 1."},
      {{"18446744073709551616"}, "number too large to fit in target type"},
      {{"1", std::string(5'000, '9')}, "number too large to fit in target type"},
  };
  // Only the first 80 characters are printed, because some generated headings run to thousands.
  for (const auto& [sequence, message] : cases) {
    EXPECT_EQ(parse_error(with_cover(headings(sequence))), message) << headings(sequence).substr(0, 80);
  }
}

// Each heading is the child of the one before, so 255 nested levels parse, and the last reports
// level 255, its number of components.
TEST(SectionNumberingTest, DeepestLevelIsKept) {
  std::vector<std::string> chain;
  for (std::size_t level = 1; level <= 255; ++level) chain.push_back(dotted_ones(level));
  const auto sections = parse_sections_of(headings(chain));
  ASSERT_EQ(sections.size(), 255u);
  EXPECT_EQ(section_at(sections, 254).level, 255);
}

// Subsections are not nested; they follow in the same list. The number keeps its trailing dot
// ("1.") and paragraph ids use it as written, but the section id does not. The title is trimmed at
// both ends.
TEST(SectionsTest, FlatSectionsWithIdsTitlesAndSourceLines) {
  const auto sections = parse_sections_of(
      "1. Intro\n\nFirst\n\nSecond\n\n1.1   Spaced\xC2\xA0title\xC2\xA0\n\nText\n\n2 Next\n\n");
  ASSERT_EQ(sections.size(), 3u);
  const auto& intro = section_at(sections, 0);
  EXPECT_EQ(intro.number, "1.");
  EXPECT_EQ(intro.title, "Intro");
  EXPECT_EQ(intro.level, 1);
  EXPECT_EQ(intro.node_id, "sec-1");
  ASSERT_TRUE(intro.source);
  EXPECT_EQ(intro.source->line, 6u);
  ASSERT_EQ(intro.children.size(), 2u);
  EXPECT_EQ(std::get<ast::ParagraphNode>(intro.children[0]), (ast::ParagraphNode{"First", "p-1.-0"}));
  EXPECT_EQ(std::get<ast::ParagraphNode>(intro.children[1]), (ast::ParagraphNode{"Second", "p-1.-1"}));

  const auto& sub = section_at(sections, 1);
  EXPECT_EQ(sub.title, "Spaced\xC2\xA0title");
  EXPECT_EQ(sub.level, 2);
  EXPECT_EQ(sub.node_id, "sec-1.1");
  EXPECT_EQ(sub.source->line, 12u);
  EXPECT_EQ(std::get<ast::ParagraphNode>(sub.children.at(0)).node_id, "p-1.1-0");

  // The last section may be empty.
  const auto& last = section_at(sections, 2);
  EXPECT_EQ(last.node_id, "sec-2");
  EXPECT_TRUE(last.children.empty());
  EXPECT_FALSE(last.semantic_type);
  EXPECT_FALSE(last.render_hints);
}

TEST(SectionsTest, HeadingNeedsBlankLinesAroundIt) {
  // Under a paragraph line, or last without a line feed, it is paragraph text.
  auto sections = parse_sections_of("1 A\n\nText\n2 more\n\n2 B\n\nEnd\n2024 was good");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(std::get<ast::ParagraphNode>(section_at(sections, 0).children.at(0)).text, "Text\n2 more");
  EXPECT_EQ(std::get<ast::ParagraphNode>(section_at(sections, 1).children.at(0)).text, "End\n2024 was good");
  // Between blank lines it is a heading, subject to the numbering rules.
  EXPECT_EQ(parse_error(with_cover("1 A\n\nText\n\n2024 was good\n\nMore\n")),
            "Line 10: Section numbering jump: expected 2, got 2024.");
  // A heading right below a heading with a blank line between is an empty section.
  sections = parse_sections_of("1 A\n\n2 B\n\nText\n");
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_TRUE(section_at(sections, 0).children.empty());
}

// Indented lines continue a paragraph even when they look like items; an unindented bullet ends
// it, and "After list" right below the list ends the list and starts paragraph p-1-1.
TEST(ParagraphsTest, ContinuationLinesAndEnds) {
  const auto sections = parse_sections_of(
      "1 A\n\nFirst line\n  more text\n  1) not an item\nEnd\xC2\xA0\n- item\nAfter list\n");
  const auto& children = section_at(sections, 0).children;
  ASSERT_EQ(children.size(), 3u);
  // Inner leading spaces stay; only the whole text is trimmed.
  EXPECT_EQ(std::get<ast::ParagraphNode>(children[0]).text, "First line\n  more text\n  1) not an item\nEnd");
  EXPECT_EQ(std::get<ast::BulletListNode>(children[1]).node_id, "bl-1-0");
  EXPECT_EQ(std::get<ast::ParagraphNode>(children[2]), (ast::ParagraphNode{"After list", "p-1-1"}));
}

TEST(ParagraphsTest, ViolationsReportTheirMessages) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 A\n\n indented\n", "Line 8: Paragraphs must not start with whitespace."},
      // The indented bullet ends the paragraph and starts a misplaced list.
      {"1 A\n\nText\n  - item\n", "Line 9: Invalid nested bullet structure."},
  };
  for (const auto& [body, message] : cases) EXPECT_EQ(parse_error(with_cover(body)), message) << body;
}

// Paragraphs have their own counter, but bullet and ordered lists share one (bl-1-0, then ol-1-1);
// both counters go back to 0 in section 2.
TEST(SectionsTest, CountersAreKeptPerKindAndRestartPerSection) {
  const auto sections = parse_sections_of("1 A\n\nP0\n\n- b\n\nP1\n1) o\n\nP2\n\n2 B\n\nQ0\n\n- c\n");
  std::vector<std::string> ids;
  for (const auto& section : sections) {
    // Each entry of the list is a variant, so std::get picks out the SectionNode before its
    // children are read.
    for (const auto& child : std::get<ast::SectionNode>(section).children) ids.push_back(child.node_id());
  }
  EXPECT_EQ(ids,
            (std::vector<std::string>{"p-1-0", "bl-1-0", "p-1-1", "ol-1-1", "p-1-2", "p-2-0", "bl-2-0"}));
}

// Empty parts are skipped without adding a dash, spaces become underscores, and dots stay, so the
// prefix alone is returned when no part is left.
TEST(NodeIdTest, JoinsNonEmptyPartsWithSpacesReplaced) {
  EXPECT_EQ(mk_node_id("x", {"a b", "", "c"}), "x-a_b-c");
  EXPECT_EQ(mk_node_id("x", {}), "x");
  EXPECT_EQ(mk_node_id("x", {"", ""}), "x");
  EXPECT_EQ(mk_node_id("li", {"2.3", "o0", "2"}), "li-2.3-o0-2");
}

}  // namespace
}  // namespace scriblon::parser
