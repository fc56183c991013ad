/*
 * Checks base64_encode against the RFC 4648 vectors, which pad with = to a multiple of four, and
 * checks that high bytes map to + and /.
 */
#include "support/base64.h"

#include <gtest/gtest.h>

namespace scriblon::support {
namespace {

TEST(Base64Test, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [input, expected] : vectors) EXPECT_EQ(base64_encode(input), expected);
}

TEST(Base64Test, HighBytesUseTheStandardAlphabet) {
  EXPECT_EQ(base64_encode("\xFB\xFF\xBF"), "+/+/");
  // Two zero bytes give three characters and one pad sign.
  EXPECT_EQ(base64_encode(std::string("\0\0", 2)), "AAA=");
}

}  // namespace
}  // namespace scriblon::support
