#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace scriblon::parser {

// "prefix-part-part...": empty parts are left out and spaces inside a part
// become "_"; with no part left the id is the prefix alone.
std::string mk_node_id(std::string_view prefix, std::initializer_list<std::string_view> parts);

}  // namespace scriblon::parser
