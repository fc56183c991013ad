/*
 * Splits one line into cells at runs of two or more spaces; a lone space only moves the scan on,
 * so "a b  c" gives "a b" and "c". The last cell is always pushed, so an empty line still gives
 * one empty cell.
 */
#include "support/table_row.h"

#include "support/unicode.h"

namespace scriblon::support {

std::vector<std::string_view> split_table_row(std::string_view line) {
  std::vector<std::string_view> cells;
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
      cells.push_back(trim(line.substr(cell_start, pos - cell_start)));
      cell_start = run_end;
    }
    pos = run_end;
  }
  cells.push_back(trim(line.substr(cell_start)));
  return cells;
}

}  // namespace scriblon::support
