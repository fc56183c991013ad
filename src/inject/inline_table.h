#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/error_chain.h"

namespace scriblon::inject {

using TableRow = std::vector<std::string>;

struct InlineTable {
  TableRow header;
  std::vector<TableRow> body;
};

// The first non-blank line is the header, the other non-blank lines the body,
// each split by support::split_table_row without being trimmed first.
// Fails with "inline table data is empty" when no line is left.
support::Result<InlineTable> parse_inline_table(std::string_view text);

// Cells joined by two spaces, rows by line feeds; nothing is escaped.
std::string rows_to_table_data(const std::vector<TableRow>& rows);

}  // namespace scriblon::inject
