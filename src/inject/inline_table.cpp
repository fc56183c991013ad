#include "inject/inline_table.h"

#include "support/unicode.h"

namespace scriblon::inject {

TableRow split_table_row(std::string_view line) {
  TableRow cells;
  std::size_t cell_start = 0;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] != ' ') {
      ++pos;
      continue;
    }
    std::size_t run_end = pos;
    while (run_end < line.size() && line[run_end] == ' ') ++run_end;
    if (run_end - pos >= 2) {
      cells.emplace_back(support::trim(line.substr(cell_start, pos - cell_start)));
      cell_start = run_end;
    }
    pos = run_end;
  }
  cells.emplace_back(support::trim(line.substr(cell_start)));
  return cells;
}

support::Result<InlineTable> parse_inline_table(std::string_view text) {
  InlineTable table;
  bool has_header = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // A CR before the line feed is white space, trimmed off with the last cell.
    const std::string_view line = text.substr(start, end - start);
    if (!support::trim(line).empty()) {
      if (has_header) {
        table.body.push_back(split_table_row(line));
      } else {
        table.header = split_table_row(line);
        has_header = true;
      }
    }
    start = end + 1;
  }
  if (!has_header) return support::fail("inline table data is empty");
  return table;
}

std::string rows_to_table_data(const std::vector<TableRow>& rows) {
  std::string data;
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
