#pragma once

#include <cstdint>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::support {

// Reads ASCII decimal digits, leading zeros allowed and no sign, as an
// unsigned 64-bit number. Fails with "cannot parse integer from empty string",
// with "invalid digit found in string" at the first byte that is not 0-9 (a
// Unicode digit from another script included) and with "number too large to
// fit in target type" on overflow, whichever comes first from the left.
Result<std::uint64_t> parse_unsigned_decimal(std::string_view digits);

}  // namespace scriblon::support
