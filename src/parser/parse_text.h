#pragma once

#include <string_view>

#include "ast/document.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// Validates a TEXT source and builds its document tree, or returns the first
// violation.
support::Result<ast::Document> parse_text(std::string_view source);

}  // namespace scriblon::parser
