#pragma once

#include "parser/regex.h"
#include "support/error_chain.h"

namespace scriblon::parser {

// The six line patterns of the TEXT format, compiled once per parse.
struct LinePatterns {
  Regex heading;       // 1: section number, 2: title
  Regex bullet;        // 1: indentation, 2: item text
  Regex ordered_item;  // 1: item number, 2: item text
  Regex metadata;      // 1: key, 2: value
  Regex version;
  Regex language;

  static support::Result<LinePatterns> compile();
};

}  // namespace scriblon::parser
