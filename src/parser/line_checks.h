#pragma once

#include "parser/source_lines.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// Tabs, carriage returns, trailing spaces and overlong lines, tested over
// the whole source before anything else.
support::Result<void> check_lines(const SourceLines& lines);

}  // namespace scriblon::parser
