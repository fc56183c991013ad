/*
 * Builds small ast documents for the inject tests and turns children into strings of node ids for
 * comparison. Each builder fills only the fields the tests look at. Ids come from the caller or
 * from a section number, and text and titles are fixed filler.
 */
#pragma once

#include <string>
#include <vector>

#include "ast/document.h"

namespace scriblon::inject::testing {

inline ast::Node paragraph(std::string id, std::string text = "text") {
  return ast::ParagraphNode{std::move(text), std::move(id)};
}
// Each list holds one item with text item, whose id is the list's id followed by -0.
inline ast::Node bullet_list(std::string id) { return ast::BulletListNode{{{"item", {}, id + "-0"}}, id}; }
inline ast::Node ordered_list(std::string id) { return ast::OrderedListNode{{{"item", {}, id + "-0"}}, id}; }
// Only level and id are set, so the admonition starts with no children.
inline ast::Node admonition(std::string id, std::string level) {
  ast::AdmonitionNode node;
  node.level = std::move(level);
  node.node_id = std::move(id);
  return node;
}

// The number is used as given in both title and id, so 2.3. yields the id sec-2.3.. with both
// points kept.
inline ast::SectionNode section(std::string number, std::vector<ast::Node> children = {}) {
  ast::SectionNode node;
  node.number = number;
  node.title = "Title " + number;
  node.children = std::move(children);
  node.node_id = "sec-" + number;
  return node;
}

inline ast::Document document(std::vector<ast::SectionNode> sections) {
  ast::Document doc;
  doc.title = "Doc";
  for (auto& s : sections) doc.children.emplace_back(std::move(s));
  return doc;
}

// The node ids of a list of children, admonitions with their content in
// brackets: "p-1-0 inj-note-0[p-1-1 p-1-2]".
inline std::string shape(const std::vector<ast::Node>& children) {
  std::string out;
  for (const ast::Node& child : children) {
    if (!out.empty()) out += ' ';
    out += child.node_id();
    // Childless admonitions get no brackets, so an empty note prints like any other node.
    if (const auto* inner = std::get_if<ast::AdmonitionNode>(&child); inner && !inner->children.empty()) {
      out += '[' + shape(inner->children) + ']';
    }
  }
  return out;
}

// Throws std::out_of_range for a missing index and std::bad_variant_access when that child is not
// a section.
inline const ast::SectionNode& section_at(const ast::Document& doc, std::size_t index) {
  return std::get<ast::SectionNode>(doc.children.at(index));
}

}  // namespace scriblon::inject::testing
