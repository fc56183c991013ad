/*
 * Checks that parse_unsigned_decimal accepts only ASCII digits, leading zeros included, up to
 * UINT64_MAX, and that on failure it returns an error whose message names the first fault found
 * scanning left to right.
 */
#include "support/unsigned_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace scriblon::support {
namespace {

TEST(UnsignedDecimalTest, ReadsAsciiDigits) {
  const std::pair<std::string, std::uint64_t> cases[] = {
      {"0", 0},
      {"007", 7},
      {"18446744073709551615", UINT64_MAX},
  };
  for (const auto& [digits, value] : cases) EXPECT_EQ(parse_unsigned_decimal(digits), value) << digits;
}

TEST(UnsignedDecimalTest, FirstFaultFromTheLeftNamesTheError) {
  // Order decides the message: "1x…" reports the invalid digit before its length could overflow,
  // while twenty nines overflow before the trailing "x" is reached.
  const std::pair<std::string, std::string> cases[] = {
      {"", "cannot parse integer from empty string"},
      {"+1", "invalid digit found in string"},
      {" 1", "invalid digit found in string"},
      {"\xD9\xA3", "invalid digit found in string"},
      {"1x99999999999999999999", "invalid digit found in string"},
      {"18446744073709551616", "number too large to fit in target type"},
      {"99999999999999999999x", "number too large to fit in target type"},
  };
  for (const auto& [digits, message] : cases) {
    const auto result = parse_unsigned_decimal(digits);
    // ASSERT stops this case before error() is read from a result that holds a value.
    ASSERT_FALSE(result.has_value()) << digits;
    EXPECT_EQ(result.error().message(), message) << digits;
  }
}

}  // namespace
}  // namespace scriblon::support
