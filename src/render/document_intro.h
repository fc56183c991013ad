#pragma once

#include <string>

#include "ast/document.h"

namespace scriblon::render {

// The screen page's intro block: the document's own title, subtitle,
// description and metadata (never the cover's), escaped.
std::string render_document_intro(const ast::Document& document);

}  // namespace scriblon::render
