#pragma once

#include <cstddef>
#include <string_view>

#include "ast/document.h"
#include "parser/line_patterns.h"
#include "parser/source_lines.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// Where a list stands: its section (number as written) and the section's
// list counter before this list.
struct ListContext {
  const SourceLines& lines;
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

}  // namespace scriblon::parser
