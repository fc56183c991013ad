/*
 * Checks that TextLines cuts only at line feeds. Carriage returns, NEL and the line separator stay
 * inside lines, a trailing line feed gives a final empty line, and empty text gives one empty
 * line.
 */
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriblon::support {
namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : TextLines(text)) lines.push_back(line);
  return lines;
}

TEST(TextLinesTest, CutsAtEveryLineFeed) {
  const std::pair<std::string, std::vector<std::string_view>> cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a\n", {"a", ""}},
      {"\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\r", {"a\r", "b\r"}},
      {"\xC2\x85x\xE2\x80\xA8y", {"\xC2\x85x\xE2\x80\xA8y"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(lines_of(text), lines) << text;
}

TEST(TextLinesTest, LinesAreViewsIntoTheText) {
  const std::string text = "one\ntwo";
  const std::vector<std::string_view> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 2u);
  // Lines are views into the original buffer, not copies, so the text must outlive them.
  EXPECT_EQ(lines[0].data(), text.data());
  EXPECT_EQ(lines[1].data(), text.data() + 4);
}

}  // namespace
}  // namespace scriblon::support
