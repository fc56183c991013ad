#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ast/document.h"
#include "parser/heading_rule.h"
#include "parser/line_patterns.h"
#include "parser/source_lines.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// Where a list stands: its section (number as written) and the section's
// list counter before this list.
struct ListContext {
  const SourceLines& lines;
  const HeadingRule& headings;
  const LinePatterns& patterns;
  std::string_view section_number;
  std::size_t list_counter;
};

template <typename ListNode>
struct ParsedList {
  ListNode node;
  std::size_t next;  // the first line after the list
};

// An ordered list from `start`, a line that matches the ordered-item pattern.
support::Result<ParsedList<ast::OrderedListNode>> parse_ordered_list(const ListContext& context,
                                                                     std::size_t start);

// A bullet list from `start`, a line that matches the bullet pattern.
support::Result<ParsedList<ast::BulletListNode>> parse_bullet_list(const ListContext& context,
                                                                   std::size_t start);

// One line of a bullet block before nesting.
struct FlatBulletItem {
  std::string text;
  std::size_t level = 0;
  std::size_t line = 0;   // 1-based
  std::size_t index = 0;  // position in the block
};

struct NestedItems {
  std::vector<ast::ListItemNode> items;
  std::size_t next = 0;  // the first flat item not taken
};

// The items of `level` from `first` on, each with its deeper items nested.
support::Result<NestedItems> build_nested_items(const std::vector<FlatBulletItem>& flat,
                                                std::size_t level, std::size_t first,
                                                std::string_view section_number,
                                                std::size_t list_counter);

}  // namespace scriblon::parser
