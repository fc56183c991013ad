/*
 * Defines equality for two node kinds, and reads a node's tag name and id from whichever
 * alternative of the node variant it holds.
 */
#include "ast/document.h"

namespace scriblon::ast {

// Defaulted here, where Node is complete, so that every field takes part.
bool operator==(const SectionNode&, const SectionNode&) = default;
bool operator==(const AdmonitionNode&, const AdmonitionNode&) = default;

const char* Node::tag() const {
  // The names follow the variant's alternative order, which index() selects by: a node holding its
  // third alternative gets "bullet_list".
  static constexpr const char* kTags[] = {"section",   "paragraph", "bullet_list", "ordered_list",
                                          "list_item", "cover",     "figure",      "code_block",
                                          "table",     "admonition"};
  return kTags[index()];
}

const std::string& Node::node_id() const {
  return std::visit([](const auto& node) -> const std::string& { return node.node_id; },
                    static_cast<const NodeVariant&>(*this));
}

}  // namespace scriblon::ast
