/*
 * Parses a run of ASCII digits into an unsigned 64-bit value. It fails on an empty string, on any
 * byte outside 0-9, or when the value would overflow.
 */
#include "support/unsigned_decimal.h"

#include <limits>

namespace scriblon::support {

Result<std::uint64_t> parse_unsigned_decimal(std::string_view digits) {
  if (digits.empty()) return fail("cannot parse integer from empty string");
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return fail("invalid digit found in string");
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // The check passes exactly when value * 10 + digit still fits. For value 1844674407370955161,
    // digit 5 gives (kMax - 5) / 10 = 1844674407370955161, so it is accepted and the result is
    // kMax. Digit 6 gives 1844674407370955160, which is smaller than value, so it fails.
    if (value > (kMax - digit) / 10) return fail("number too large to fit in target type");
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace scriblon::support
