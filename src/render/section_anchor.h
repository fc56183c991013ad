#pragma once

#include <string>
#include <string_view>

#include "ast/document.h"

namespace scriblon::render {

// The id a section carries on the page: its sanitised node id, or its
// sanitised number and title when the node id is empty. Not escaped.
std::string section_anchor(const ast::SectionNode& section);

// ASCII letters lowered, digits "-" "_" kept, "." and white space turned into
// "-", everything else dropped; hyphen runs collapsed and outer hyphens
// removed.
std::string sanitize_id(std::string_view text);

}  // namespace scriblon::render
