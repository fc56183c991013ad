#pragma once

#include <cstddef>
#include <vector>

#include "ast/document.h"
#include "parser/line_patterns.h"
#include "parser/source_lines.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// The sections from `start` (the first heading line, or 0 when there is
// none) to the end, as one flat list in source order.
support::Result<std::vector<ast::Node>> parse_sections(const SourceLines& lines, std::size_t start,
                                                       const LinePatterns& patterns);

}  // namespace scriblon::parser
