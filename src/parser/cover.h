#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ast/document.h"
#include "parser/line_patterns.h"
#include "parser/source_lines.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// The title block of a source: title paragraph, description and metadata
// (comment lines joined under "_comments").
struct Cover {
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> description;
  ast::Metadata metadata;
};

// Reads and validates the cover from the lines before `cover_end`.
support::Result<Cover> parse_cover(const SourceLines& lines, std::size_t cover_end,
                                   const LinePatterns& patterns);

}  // namespace scriblon::parser
