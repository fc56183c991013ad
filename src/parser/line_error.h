#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::parser {

// A violation at a 1-based line: "Line {n}: {text}".
inline std::unexpected<support::ErrorChain> line_error(std::size_t line_number, std::string_view text) {
  return support::fail("Line " + std::to_string(line_number) + ": " + std::string(text));
}

}  // namespace scriblon::parser
