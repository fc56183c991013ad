#pragma once

#include <cstdint>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::parser {

// Reads ASCII decimal digits as an unsigned 64-bit number. Fails with
// "invalid digit found in string" at the first byte that is not 0-9 (a
// Unicode digit from another script included) and with "number too large to
// fit in target type" on overflow, whichever comes first from the left.
support::Result<std::uint64_t> parse_unsigned(std::string_view digits);

}  // namespace scriblon::parser
