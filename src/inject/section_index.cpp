/*
 * Finds sections by their number, ignoring trailing dots. The constructor maps each top-level
 * section's number to the first such section and notes whether any top-level section has a section
 * among its direct children. find answers from that map when there is no nesting and otherwise
 * falls back to a full pre-order search over the node tree.
 */
#include "inject/section_index.h"

#include <utility>

namespace scriblon::inject {
namespace {

// Removes every trailing dot, so "2.1.." and "2.1" compare equal, and "..." becomes empty.
std::string_view without_trailing_dots(std::string_view number) {
  while (!number.empty() && number.back() == '.') number.remove_suffix(1);
  return number;
}

ast::SectionNode* find_section_mut(std::vector<ast::Node>& nodes, std::string_view number) {
  const std::string_view wanted = without_trailing_dots(number);
  // Explicit stack of (list, next position): nesting depth never reaches the call stack.
  std::vector<std::pair<std::vector<ast::Node>*, std::size_t>> stack{{&nodes, 0}};
  while (!stack.empty()) {
    auto& [list, position] = stack.back();
    if (position == list->size()) {
      stack.pop_back();
      continue;
    }
    // The position advances before any descent, so that after the children are exhausted the
    // search resumes at the next sibling.
    auto* section = std::get_if<ast::SectionNode>(&(*list)[position++]);
    if (!section) continue;
    // The match is checked before the section is entered, which gives pre-order: a parent numbered
    // like its child is found first.
    if (without_trailing_dots(section->number) == wanted) return section;
    stack.emplace_back(&section->children, 0);
  }
  return nullptr;
}

}  // namespace

SectionIndex::SectionIndex(std::vector<ast::Node>& top_level) : top_level_(top_level) {
  for (ast::Node& node : top_level) {
    auto* section = std::get_if<ast::SectionNode>(&node);
    if (!section) continue;
    // try_emplace keeps the first section when numbers repeat; the keys view the sections' own
    // number strings.
    first_by_number_.try_emplace(without_trailing_dots(section->number), section);
    for (const ast::Node& child : section->children) {
      // Checking only direct children is enough, because any deeper section lies inside a section
      // that is itself a direct child.
      if (std::holds_alternative<ast::SectionNode>(child)) has_nested_sections_ = true;
    }
  }
}

ast::SectionNode* SectionIndex::find(std::string_view number) const {
  if (has_nested_sections_) return find_section_mut(top_level_, number);
  const auto found = first_by_number_.find(without_trailing_dots(number));
  return found == first_by_number_.end() ? nullptr : found->second;
}

}  // namespace scriblon::inject
