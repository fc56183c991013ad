#pragma once

#include <string>

#include "ast/document.h"

namespace scriblon::ast {

// The JSON form of the tree: two-space pretty printing, keys in field order,
// map keys in byte order, no final line feed.
std::string serialize(const Document& document);
std::string serialize(const DocumentCover& cover);
std::string serialize(const Node& node);
std::string serialize(const ListItemNode& item);
std::string serialize(const SourceRef& source);

}  // namespace scriblon::ast
