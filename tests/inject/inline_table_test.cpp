/*
 * Tests parse_inline_table, which turns lines of text into a header row and body rows, and
 * rows_to_table_data, which writes rows back as text.
 */
#include "inject/inline_table.h"

#include <gtest/gtest.h>

namespace scriblon::inject {
namespace {

TEST(InlineTableTest, FirstNonBlankLineIsTheHeader) {
  // A lone leading space is dropped from the header, while the two spaces before B give an empty
  // first cell. Blank and tab-only lines are skipped, and the CR of the CRLF ending is not kept in
  // Value.
  auto table = parse_inline_table("\n Name  Value\r\nA  1\n\t\n\n  B  2\n");
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->header, (TableRow{"Name", "Value"}));
  EXPECT_EQ(table->body, (std::vector<TableRow>{{"A", "1"}, {"", "B", "2"}}));

  auto header_only = parse_inline_table("H1  H2");
  ASSERT_TRUE(header_only.has_value());
  EXPECT_TRUE(header_only->body.empty());

  for (const char* blank : {"", "\n \n\t\n", "\r\n"}) {
    auto empty = parse_inline_table(blank);
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().message(), "inline table data is empty");
  }
}

TEST(InlineTableTest, RowsJoinWithoutEscaping) {
  EXPECT_EQ(rows_to_table_data({}), "");
  // Cells are joined with two spaces and rows with newlines, with no final newline, so c  d and '
  // e' become c  d, two spaces, then ' e'.
  EXPECT_EQ(rows_to_table_data({{"a", "b"}, {}, {"c  d", " e"}}), "a  b\n\nc  d   e");
}

}  // namespace
}  // namespace scriblon::inject
