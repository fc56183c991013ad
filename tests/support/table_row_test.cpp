/*
 * Checks that split_table_row cuts at runs of two or more spaces, never at tabs alone, and trims
 * Unicode white space from each cell. A run at either end gives an empty edge cell.
 */
#include "support/table_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriblon::support {
namespace {

TEST(TableRowTest, SplitsAtRunsOfTwoOrMoreSpaces) {
  const std::pair<std::string, std::vector<std::string_view>> cases[] = {
      {"a  b", {"a", "b"}},
      {"one cell", {"one cell"}},
      {"  a  b  ", {"", "a", "b", ""}},
      {"a     b", {"a", "b"}},
      {"a\t\tb", {"a\t\tb"}},
      {"a \t  b\r", {"a", "b"}},
      {"a ", {"a"}},
      {"", {""}},
      {"\xC2\xA0x\xC2\xA0  y", {"x", "y"}},
  };
  for (const auto& [line, row] : cases) EXPECT_EQ(split_table_row(line), row) << line;
}

}  // namespace
}  // namespace scriblon::support
