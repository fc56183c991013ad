#include "inject/placement.h"

#include <string>

#include "inject/admonition_types.h"

namespace scriblon::inject {
namespace {

constexpr std::string_view appending = "; appending";

bool is_paragraph(const ast::Node& node) { return std::holds_alternative<ast::ParagraphNode>(node); }

bool is_list(const ast::Node& node) {
  return std::holds_alternative<ast::BulletListNode>(node) ||
         std::holds_alternative<ast::OrderedListNode>(node);
}

void insert_at(ast::SectionNode& section, std::size_t position, ast::Node node) {
  section.children.insert(section.children.begin() + static_cast<std::ptrdiff_t>(position),
                          std::move(node));
}

}  // namespace

bool matches_note_admonition(const ast::Node& node) {
  const auto* admonition = std::get_if<ast::AdmonitionNode>(&node);
  return admonition && is_note_level(admonition->level);
}

std::optional<std::size_t> nth_block_index(const std::vector<ast::Node>& children, std::size_t n,
                                           bool (*predicate)(const ast::Node&)) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!predicate(children[i])) continue;
    if (seen == n) return i;
    ++seen;
  }
  return std::nullopt;
}

support::Result<void> insert_after_matched(ast::SectionNode& section, ast::Node node,
                                           std::optional<std::size_t> match,
                                           const ProblemReporter& reporter, std::string_view label,
                                           std::size_t n) {
  if (match) {
    insert_at(section, *match + 1, std::move(node));
    return {};
  }
  const std::string message = "target " + std::string(label) + " #" + std::to_string(n) +
                              " not found in section " + section.number;
  if (auto reported = reporter.report(message, appending); !reported) return reported;
  section.children.push_back(std::move(node));
  return {};
}

support::Result<void> insert_after_block(ast::SectionNode& section, ast::Node node, std::size_t n,
                                         const ProblemReporter& reporter) {
  if (n < section.children.size()) {
    insert_at(section, n + 1, std::move(node));
    return {};
  }
  const std::string message = "after_block=" + std::to_string(n) + " is out of range for section '" +
                              section.number + "' with " + std::to_string(section.children.size()) +
                              " child blocks";
  if (auto reported = reporter.report(message, appending); !reported) return reported;
  section.children.push_back(std::move(node));
  return {};
}

support::Result<void> insert_node(ast::SectionNode& section, ast::Node node, const TargetSpec& target,
                                  const ProblemReporter& reporter) {
  if (target.prepend) {
    insert_at(section, 0, std::move(node));
    return {};
  }
  if (target.after_block) return insert_after_block(section, std::move(node), *target.after_block, reporter);
  if (target.before_paragraph) {
    const std::size_t n = *target.before_paragraph;
    if (const auto position = nth_block_index(section.children, n, is_paragraph)) {
      insert_at(section, *position, std::move(node));
      return {};
    }
    return insert_after_matched(section, std::move(node), std::nullopt, reporter, "paragraph", n);
  }
  if (target.after_paragraph) {
    const std::size_t n = *target.after_paragraph;
    return insert_after_matched(section, std::move(node), nth_block_index(section.children, n, is_paragraph),
                                reporter, "paragraph", n);
  }
  if (target.after_list) {
    const std::size_t n = *target.after_list;
    return insert_after_matched(section, std::move(node), nth_block_index(section.children, n, is_list),
                                reporter, "list", n);
  }
  if (target.after_note) {
    const std::size_t n = *target.after_note;
    return insert_after_matched(section, std::move(node),
                                nth_block_index(section.children, n, matches_note_admonition), reporter,
                                "note admonition", n);
  }
  section.children.push_back(std::move(node));
  return {};
}

}  // namespace scriblon::inject
