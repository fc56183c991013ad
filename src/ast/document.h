/*
 * Defines the document tree as plain value types. Document holds title, cover and metadata plus a
 * vector of Node, and Node is a variant over ten block kinds. Sections and admonitions hold child
 * Nodes, so the tree recurses through the forward-declared Node, while list items nest only as
 * vectors of ListItemNode. Every type compares by value, so a tree can be checked for being
 * unchanged, as the merge fuzzer does with its BASE document.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace scriblon::ast {

// Plain value types: every record owns what lies below it, so copying a
// Document is a deep copy.

using Metadata = std::map<std::string, std::string>;
// Hint values keep nlohmann::json's sorted object keys at every depth.
using NodeRenderHints = std::map<std::string, nlohmann::json>;

// The forward declaration lets SectionNode and AdmonitionNode hold std::vector<Node> before Node
// is complete; std::vector allows that since C++17.
struct Node;

struct SourceRef {
  std::size_t line = 0;
  friend bool operator==(const SourceRef&, const SourceRef&) = default;
};

// Serves both as one alternative of Node and as the element type of list items, where children
// nest items directly rather than as Nodes.
struct ListItemNode {
  std::string text;
  std::vector<ListItemNode> children;
  // Every kind carries its own node_id, and Node::node_id returns the one of whichever kind is
  // held.
  std::string node_id;
  friend bool operator==(const ListItemNode&, const ListItemNode&) = default;
};

struct SectionNode {
  std::string number;
  std::string title;
  // One byte, so levels run from 0 to 255. The JSON writer passes it to unsigned_number, which
  // prints a number rather than a character.
  std::uint8_t level = 1;
  std::vector<Node> children;
  std::string node_id;
  std::optional<SourceRef> source;
  // Optional fields are written to JSON only when set, so an unset field and an absent key mean
  // the same.
  std::optional<std::string> semantic_type;
  std::optional<NodeRenderHints> render_hints;
  friend bool operator==(const SectionNode&, const SectionNode&);
};

struct ParagraphNode {
  std::string text;
  std::string node_id;
  friend bool operator==(const ParagraphNode&, const ParagraphNode&) = default;
};

struct BulletListNode {
  std::vector<ListItemNode> items;
  std::string node_id;
  friend bool operator==(const BulletListNode&, const BulletListNode&) = default;
};

struct OrderedListNode {
  std::vector<ListItemNode> items;
  std::string node_id;
  friend bool operator==(const OrderedListNode&, const OrderedListNode&) = default;
};

struct CoverNode {
  std::string layout;
  Metadata fields;
  std::string node_id;
  friend bool operator==(const CoverNode&, const CoverNode&) = default;
};

struct FigureNode {
  std::string src;
  std::optional<std::string> alt;
  std::optional<std::string> caption;
  std::optional<std::string> width;
  std::optional<NodeRenderHints> render_hints;
  std::string node_id;
  friend bool operator==(const FigureNode&, const FigureNode&) = default;
};

struct CodeBlockNode {
  std::optional<std::string> language;
  std::string content;
  std::optional<std::string> caption;
  std::optional<NodeRenderHints> render_hints;
  std::string node_id;
  friend bool operator==(const CodeBlockNode&, const CodeBlockNode&) = default;
};

struct TableNode {
  std::string data_source;
  std::optional<std::string> caption;
  std::optional<std::vector<std::string>> columns;
  std::optional<NodeRenderHints> render_hints;
  std::string node_id;
  friend bool operator==(const TableNode&, const TableNode&) = default;
};

struct AdmonitionNode {
  std::string level;
  std::vector<Node> children;
  std::optional<NodeRenderHints> render_hints;
  std::string node_id;
  friend bool operator==(const AdmonitionNode&, const AdmonitionNode&);
};

using NodeVariant = std::variant<SectionNode, ParagraphNode, BulletListNode, OrderedListNode, ListItemNode,
                                 CoverNode, FigureNode, CodeBlockNode, TableNode, AdmonitionNode>;

// One block of the tree. Use std::visit / std::get_if on it like a variant.
struct Node : NodeVariant {
  using NodeVariant::NodeVariant;
  // The JSON tag of the held kind ("section", "paragraph", ...).
  const char* tag() const;
  // The node_id of whichever kind is held.
  const std::string& node_id() const;
  // The casts send the call to std::variant's comparison: equal when both hold the same kind and
  // those values are equal. Without them, the call would resolve back to this operator.
  friend bool operator==(const Node& a, const Node& b) {
    return static_cast<const NodeVariant&>(a) == static_cast<const NodeVariant&>(b);
  }
};

struct DocumentCover {
  // type and node_id start with fixed values that the JSON writer prints as they are.
  std::string type = "cover";
  std::string title;
  // Plain strings here, which the writer omits when empty. Document's subtitle and description are
  // optional and are omitted only when unset.
  std::string subtitle;
  std::string description;
  Metadata metadata;
  friend bool operator==(const DocumentCover&, const DocumentCover&) = default;
};

struct Document {
  std::string type = "document";
  std::optional<DocumentCover> cover;
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> description;
  Metadata metadata;
  std::vector<Node> children;
  std::string node_id = "doc";
  // Compares every field, children included, through Node's operator==. Two trees are equal only
  // if their whole structure and all ids match.
  friend bool operator==(const Document&, const Document&) = default;
};

}  // namespace scriblon::ast
