#include "parser/lists.h"

#include <vector>

#include "parser/line_error.h"
#include "parser/node_ids.h"
#include "support/unicode.h"
#include "support/unsigned_decimal.h"

namespace scriblon::parser {

namespace {

constexpr std::size_t kMaxIndentWidth = 4;

// One line of a bullet block before nesting.
struct FlatBulletItem {
  std::string_view text;  // a view into the source
  std::size_t level = 0;
  std::size_t line = 0;  // 1-based
};

struct NestedItems {
  std::vector<ast::ListItemNode> items;
  std::size_t next = 0;  // the first flat item not taken
};

// The items of `level` from `first` on, each with its deeper items nested.
// An item's id counts its position in the whole block.
support::Result<NestedItems> build_nested_items(const std::vector<FlatBulletItem>& flat, std::size_t level,
                                                std::size_t first, std::string_view section_number,
                                                std::size_t list_counter) {
  const std::string item_counter = "b" + std::to_string(list_counter);
  NestedItems result;
  std::size_t i = first;
  while (i < flat.size()) {
    const FlatBulletItem& item = flat[i];
    if (item.level < level) break;
    if (item.level > level) return line_error(item.line, "Invalid nested bullet structure.");
    ast::ListItemNode node;
    node.node_id = mk_node_id("li", {section_number, item_counter, std::to_string(i)});
    node.text = std::string(item.text);
    ++i;
    if (i < flat.size() && flat[i].level == level + 1) {
      auto children = build_nested_items(flat, level + 1, i, section_number, list_counter);
      if (!children) return std::unexpected(children.error());
      node.children = std::move(children->items);
      i = children->next;
    }
    result.items.push_back(std::move(node));
  }
  result.next = i;
  return result;
}

}  // namespace

support::Result<ParsedList<ast::OrderedListNode>> parse_ordered_list(const ListContext& context,
                                                                     std::size_t start) {
  const std::string counter = std::to_string(context.list_counter);
  const std::string item_counter = "o" + counter;
  ast::OrderedListNode list;
  std::uint64_t expected = 1;
  std::size_t j = start;
  // No heading can interrupt a list: a heading follows a blank line.
  for (; j < context.lines.size(); ++j) {
    if (context.lines.is_blank(j)) break;
    const std::string_view line = context.lines[j];
    if (starts_with_space(line)) {
      return line_error(j + 1, "Ordered list items must start at column 0.");
    }
    const auto item = context.patterns.ordered_item.capture(line);
    if (!item) break;
    const auto number = support::parse_unsigned_decimal((*item)[1]);
    if (!number) return std::unexpected(number.error());
    if (*number != expected) {
      return line_error(j + 1, "Numbered list must be sequential: expected " + std::to_string(expected) +
                                   ", got " + std::to_string(*number) + ".");
    }
    const std::string position = std::to_string(list.items.size());
    list.items.push_back({std::string(support::trim((*item)[2])),
                          {},
                          mk_node_id("li", {context.section_number, item_counter, position})});
    ++expected;
  }
  list.node_id = mk_node_id("ol", {context.section_number, counter});
  return ParsedList<ast::OrderedListNode>{std::move(list), j};
}

support::Result<ParsedList<ast::BulletListNode>> parse_bullet_list(const ListContext& context,
                                                                   std::size_t start) {
  // The block ends at the first line that is no bullet (blank lines and
  // ordered items never are, and a heading follows a blank line); every line
  // of it is checked before nesting.
  std::vector<FlatBulletItem> flat;
  std::size_t j = start;
  for (; j < context.lines.size(); ++j) {
    const std::string_view line = context.lines[j];
    const auto bullet = context.patterns.bullet.capture(line);
    if (!bullet) break;
    // Bytes, not characters: a two-byte space character counts as two.
    const std::size_t width = (*bullet)[1].size();
    if (width % 2 != 0) {
      return line_error(j + 1, "Nested bullet indentation must use exact 2-space steps.");
    }
    if (width > kMaxIndentWidth) {
      return line_error(j + 1, "Nested bullet list maximum depth is 3 levels (0..2 indentation levels).");
    }
    const std::size_t level = width / 2;
    if (!flat.empty() && level > flat.back().level + 1) {
      return line_error(j + 1, "Nested bullet list level jump is not allowed.");
    }
    flat.push_back({support::trim((*bullet)[2]), level, j + 1});
  }

  auto nested = build_nested_items(flat, 0, 0, context.section_number, context.list_counter);
  if (!nested) return std::unexpected(nested.error());
  ast::BulletListNode list;
  list.items = std::move(nested->items);
  list.node_id = mk_node_id("bl", {context.section_number, std::to_string(context.list_counter)});
  return ParsedList<ast::BulletListNode>{std::move(list), j};
}

}  // namespace scriblon::parser
