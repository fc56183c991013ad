#include "render/table.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "render/escape_html.h"
#include "render/placeholders.h"
#include "render/templates.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

using Row = std::vector<std::string_view>;

// Cells are separated by runs of two or more spaces; a single space or a tab
// stays inside the cell.
Row split_cells(std::string_view line) {
  Row cells;
  std::size_t cell_start = 0;
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos] == ' ' && pos + 1 < line.size() && line[pos + 1] == ' ') {
      cells.push_back(support::trim(line.substr(cell_start, pos - cell_start)));
      while (pos < line.size() && line[pos] == ' ') ++pos;
      cell_start = pos;
    } else {
      ++pos;
    }
  }
  cells.push_back(support::trim(line.substr(cell_start)));
  return cells;
}

std::vector<Row> parse_rows(std::string_view data_source) {
  std::vector<Row> rows;
  std::size_t line_start = 0;
  while (line_start < data_source.size()) {
    std::size_t line_end = data_source.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = data_source.size();
    // Trimming also drops the carriage return of a CRLF ending.
    const std::string_view line =
        support::trim(data_source.substr(line_start, line_end - line_start));
    line_start = line_end + 1;
    if (!line.empty()) rows.push_back(split_cells(line));
  }
  return rows;
}

void append_cell(std::string& out, std::string_view open, std::string_view text,
                 std::string_view close) {
  out += open;
  append_escaped_html(out, text);
  out += close;
}

void append_body_rows(std::string& out, const std::vector<Row>& rows, std::size_t width) {
  for (const Row& row : rows) {
    out += "<tr>";
    for (std::size_t column = 0; column < width; ++column) {
      append_cell(out, "<td>", column < row.size() ? row[column] : std::string_view(), "</td>");
    }
    out += "</tr>";
  }
}

std::string inner_table(const ast::TableNode& table) {
  const std::vector<Row> rows = parse_rows(table.data_source);
  std::string out = "<table class=\"scb-table-inner\">";
  if (table.columns) {
    const std::vector<std::string>& columns = *table.columns;
    out += "<thead><tr>";
    for (const std::string& heading : columns) append_cell(out, "<th>", heading, "</th>");
    out += "</tr></thead><tbody>";
    if (rows.empty()) {
      out += "<tr><td colspan=\"" + std::to_string(std::max<std::size_t>(columns.size(), 1)) +
             "\"></td></tr>";
    } else {
      append_body_rows(out, rows, columns.size());
    }
  } else {
    out += "<tbody>";
    if (rows.empty()) {
      out += "<tr><td></td></tr>";
    } else {
      std::size_t width = 0;
      for (const Row& row : rows) width = std::max(width, row.size());
      append_body_rows(out, rows, width);
    }
  }
  out += "</tbody></table>";
  return out;
}

}  // namespace

std::string render_table(const ast::TableNode& table, const Templates& templates, FillBudget& budget) {
  const std::string caption =
      table.caption ? "<div class=\"scb-table-caption\">" + escape_html(*table.caption) + "</div>"
                    : std::string();
  const std::string inner = inner_table(table);
  const std::string data_source = escape_html(table.data_source);
  return tpl(templates.table,
             {{"{CAPTION}", caption}, {"{TABLE}", inner}, {"{DATA_SOURCE}", data_source}}, budget);
}

}  // namespace scriblon::render
