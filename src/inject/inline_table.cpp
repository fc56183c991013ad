/*
 * Parses inline table text into a header row and body rows, and joins rows back into the
 * two-space, line-feed data form that tables store.
 */
#include "inject/inline_table.h"

#include "support/table_row.h"
#include "support/text_lines.h"
#include "support/unicode.h"

namespace scriblon::inject {

namespace {

TableRow table_row(std::string_view line) {
  const std::vector<std::string_view> cells = support::split_table_row(line);
  return TableRow(cells.begin(), cells.end());
}

}  // namespace

support::Result<InlineTable> parse_inline_table(std::string_view text) {
  InlineTable table;
  bool has_header = false;
  // A CR before the line feed is white space, trimmed off with the last cell.
  for (std::string_view line : support::TextLines(text)) {
    // Only this blank check trims the line; the untrimmed line itself goes to split_table_row.
    if (!support::trim(line).empty()) {
      if (has_header) {
        table.body.push_back(table_row(line));
      } else {
        table.header = table_row(line);
        has_header = true;
      }
    }
  }
  if (!has_header) return support::fail("inline table data is empty");
  return table;
}

std::string rows_to_table_data(const std::vector<TableRow>& rows) {
  std::string data;
  // Rows of any width are joined, so {{"a","b"},{"c"}} gives "a  b\nc", and no rows gives an empty
  // string.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) data += '\n';
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) data += "  ";
      data += rows[r][c];
    }
  }
  return data;
}

}  // namespace scriblon::inject
