/*
 * Joins the non-empty parts with hyphens: mk_node_id("li", {"2 a", "", "b1"}) gives "li-2_a-b1".
 */
#include "parser/node_ids.h"

namespace scriblon::parser {

std::string mk_node_id(std::string_view prefix, std::initializer_list<std::string_view> parts) {
  std::string id(prefix);
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    id += '-';
    for (char c : part) id += c == ' ' ? '_' : c;
  }
  return id;
}

}  // namespace scriblon::parser
