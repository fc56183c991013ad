/*
 * Turns a table node into HTML. The node's data text is cut into lines, and each non-blank trimmed
 * line is split into cells. The cells are written, escaped, into a table that is then filled into
 * the table template. With column headings, the body is exactly as wide as the headings, so rows
 * are cut or padded to fit. Without headings, the body is as wide as the widest row. An empty body
 * still gets one empty row.
 */
#include "render/table.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "render/escape_html.h"
#include "render/placeholders.h"
#include "render/templates.h"
#include "support/table_row.h"
#include "support/text_lines.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

using Row = std::vector<std::string_view>;

// Blank and whitespace-only lines are dropped, so "a  b\n\n  c  d" gives two rows. The cells are
// views into data_source, which must outlive the rows.
std::vector<Row> parse_rows(std::string_view data_source) {
  std::vector<Row> rows;
  for (std::string_view raw_line : support::TextLines(data_source)) {
    // Trimmed before the split, unlike an inline table's rows, so indentation
    // makes no empty first cell; this also drops the CR of a CRLF ending.
    const std::string_view line = support::trim(raw_line);
    if (!line.empty()) rows.push_back(support::split_table_row(line));
  }
  return rows;
}

void append_cell(std::string& out, std::string_view open, std::string_view text, std::string_view close) {
  out += open;
  append_escaped_html(out, text);
  out += close;
}

// Every row gets exactly `width` cells: missing cells become empty td elements, and cells past
// `width` are dropped. With width 2, row {"x"} gives <td>x</td><td></td>.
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
    // An empty body still gets one empty cell spanning all columns. The max keeps colspan at 1 or
    // more when the heading list is empty.
    if (rows.empty()) {
      out +=
          "<tr><td colspan=\"" + std::to_string(std::max<std::size_t>(columns.size(), 1)) + "\"></td></tr>";
    } else {
      append_body_rows(out, rows, columns.size());
    }
  } else {
    out += "<tbody>";
    if (rows.empty()) {
      out += "<tr><td></td></tr>";
    } else {
      // Rows may be ragged: rows {"a","b","c"} and {"d"} give width 3, so the second row is padded
      // with two empty cells.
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
  // The caption and the raw data text are both escaped here, as the inner table's cells are in
  // append_cell, so no placeholder receives unescaped node text.
  const std::string caption =
      table.caption ? "<div class=\"scb-table-caption\">" + escape_html(*table.caption) + "</div>"
                    : std::string();
  const std::string inner = inner_table(table);
  const std::string data_source = escape_html(table.data_source);
  return tpl(templates.table, {{"{CAPTION}", caption}, {"{TABLE}", inner}, {"{DATA_SOURCE}", data_source}},
             budget);
}

}  // namespace scriblon::render
