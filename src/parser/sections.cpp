/*
 * Turns the lines from the first heading onward into a flat list of section nodes. SectionScanner
 * walks the lines, and each heading line starts parse_section, which checks the number against one
 * SectionNumbering shared by the whole scan and then gathers the body up to the next heading as
 * ordered lists, bullet lists and paragraphs. Blank lines are skipped everywhere. The first error
 * ends the scan and carries the one-based line number of the offending line.
 */
#include "parser/sections.h"

#include <cstdint>
#include <limits>
#include <string>

#include "parser/heading_rule.h"
#include "parser/line_error.h"
#include "parser/lists.h"
#include "parser/node_ids.h"
#include "parser/paragraphs.h"
#include "parser/section_numbering.h"
#include "support/unicode.h"

namespace scriblon::parser {

namespace {

// The level is stored as std::uint8_t, so more than 255 components is rejected before the cast.
constexpr std::size_t kMaxSectionLevel = std::numeric_limits<std::uint8_t>::max();

struct ParsedSection {
  ast::SectionNode node;
  // Where scan() resumes: the next heading line or the end of the source.
  std::size_t next;  // the line after the section body
};

class SectionScanner {
 public:
  SectionScanner(const SourceLines& lines, std::size_t start, const LinePatterns& patterns)
      : lines_(lines), patterns_(patterns), start_(start), headings_(lines, patterns.heading, start) {}

  // Lines before start_ are never looked at; each section returns the index of the next heading,
  // so headings are visited in order.
  support::Result<std::vector<ast::Node>> scan() {
    std::vector<ast::Node> sections;
    std::size_t i = start_;
    while (i < lines_.size()) {
      if (lines_.is_blank(i)) {
        ++i;
        continue;
      }
      if (!headings_.is_heading_line(i)) {
        // Only reached when the source has no heading at all.
        return line_error(i + 1, starts_with_space(lines_[i]) ? "Paragraphs must not start with whitespace."
                                                              : "Content outside sections is not allowed.");
      }
      auto section = parse_section(i);
      if (!section) return std::unexpected(section.error());
      sections.emplace_back(std::move(section->node));
      i = section->next;
    }
    return sections;
  }

 private:
  // Works out the number, title, level and id from the heading, then collects the body lines in
  // order.
  support::Result<ParsedSection> parse_section(std::size_t heading_index) {
    const std::size_t line_number = heading_index + 1;
    // A heading line matched the heading pattern already.
    const auto heading = patterns_.heading.capture(lines_[heading_index]);
    const std::string_view number = (*heading)[1];
    // "2.3." gives the key "2.3"; a number made only of dots gives npos, and npos + 1 wraps to 0,
    // so the key is empty.
    const std::string_view key = number.substr(0, number.find_last_not_of('.') + 1);
    const auto tuple = read_number_tuple(key);
    if (!tuple) return std::unexpected(tuple.error());
    // Checked before declare, so an over-deep number is never recorded.
    if (tuple->size() > kMaxSectionLevel) return line_error(line_number, "Section nesting too deep.");
    if (auto declared = numbering_.declare(*tuple, key, line_number); !declared) {
      return std::unexpected(declared.error());
    }

    ast::SectionNode section;
    // The number keeps its trailing dots as written; the node id uses the key without them.
    section.number = std::string(number);
    section.title = std::string(support::trim((*heading)[2]));
    section.level = static_cast<std::uint8_t>(tuple->size());
    section.node_id = mk_node_id("sec", {key});
    section.source = ast::SourceRef{line_number};

    // Counted per section; paragraph ids use paragraph_counter, and list_counter goes to each list
    // through ListContext.
    std::size_t paragraph_counter = 0;
    std::size_t list_counter = 0;
    std::size_t j = heading_index + 1;
    while (j < lines_.size()) {
      if (lines_.is_blank(j)) {
        ++j;
        continue;
      }
      // Blank lines before the next heading are skipped, so the returned index lands on that
      // heading.
      if (headings_.is_heading_line(j)) break;
      const std::string_view line = lines_[j];
      const ListContext list_context{lines_, patterns_, number, list_counter};
      // Ordered items are tried first, so a line matching both list patterns starts an ordered
      // list.
      if (patterns_.ordered_item.matches(line)) {
        auto list = parse_ordered_list(list_context, j);
        if (!list) return std::unexpected(list.error());
        section.children.emplace_back(std::move(list->node));
        ++list_counter;
        j = list->next;
        continue;
      }
      if (patterns_.bullet.matches(line)) {
        auto list = parse_bullet_list(list_context, j);
        if (!list) return std::unexpected(list.error());
        section.children.emplace_back(std::move(list->node));
        ++list_counter;
        j = list->next;
        continue;
      }
      // A line led by a space that matches neither list pattern is an error, not a paragraph.
      if (starts_with_space(line)) {
        return line_error(j + 1, "Paragraphs must not start with whitespace.");
      }
      // A paragraph ends where a bullet or ordered item begins, so a list can follow it without a
      // blank line.
      const ParagraphStops stops{patterns_.bullet, patterns_.ordered_item};
      const ParagraphLines paragraph = consume_paragraph_lines(lines_, lines_.size(), j, &stops);
      ast::ParagraphNode node;
      node.text = std::string(support::trim(join_lines(paragraph.lines)));
      // With "2.3." the third paragraph's id is built from "2.3." and "2".
      node.node_id = mk_node_id("p", {number, std::to_string(paragraph_counter)});
      section.children.emplace_back(std::move(node));
      ++paragraph_counter;
      j = paragraph.stop;
    }
    return ParsedSection{std::move(section), j};
  }

  const SourceLines& lines_;
  const LinePatterns& patterns_;
  const std::size_t start_;
  const HeadingRule headings_;
  SectionNumbering numbering_;
};

}  // namespace

// A new scanner per call, so numbering starts empty for each document.
support::Result<std::vector<ast::Node>> parse_sections(const SourceLines& lines, std::size_t start,
                                                       const LinePatterns& patterns) {
  return SectionScanner(lines, start, patterns).scan();
}

}  // namespace scriblon::parser
