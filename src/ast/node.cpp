#include "ast/document.h"

namespace scriblon::ast {

bool operator==(const SectionNode& a, const SectionNode& b) {
  return a.number == b.number && a.title == b.title && a.level == b.level && a.children == b.children &&
         a.node_id == b.node_id && a.source == b.source && a.semantic_type == b.semantic_type &&
         a.render_hints == b.render_hints;
}

bool operator==(const AdmonitionNode& a, const AdmonitionNode& b) {
  return a.level == b.level && a.children == b.children && a.render_hints == b.render_hints &&
         a.node_id == b.node_id;
}

const char* Node::tag() const {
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
