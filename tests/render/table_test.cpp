/*
 * Checks render_table by filling table templates and comparing the HTML. The bare test template
 * puts caption, inner table and raw data source on separate lines so each part can be cut out.
 * Rows split at runs of two or more spaces, an optional column list sets the width and the head,
 * and cells and headings are HTML-escaped.
 */
#include "render/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/fill_budget.h"
#include "render/templates.h"

namespace scriblon::render {
namespace {

// Shows every placeholder of the table template, one per line.
Templates bare_table_template() {
  Templates templates;
  templates.table = "{CAPTION}\n{TABLE}\n{DATA_SOURCE}";
  return templates;
}

// Callers open tbody themselves because a head, when present, comes before it.
std::string inner(const std::string& head_and_body) {
  return "<table class=\"scb-table-inner\">" + head_and_body + "</tbody></table>";
}

struct TableCase {
  std::string name;
  ast::TableNode table;
  std::string expected_inner;
};

TEST(RenderTable, RowsCellsAndHead) {
  FillBudget budget = FillBudget::for_input(0);
  using Columns = std::optional<std::vector<std::string>>;
  // Without columns, the longest row sets the width and short rows are padded. With columns, rows
  // are cut or padded to the column count. No rows gives one empty cell spanning the columns, or
  // spanning 1 for an empty list, but an empty list with rows gives empty rows.
  const std::vector<TableCase> cases = {
      {"width from the longest row",
       {.data_source = "a  b  c\nd  e"},
       inner("<tbody><tr><td>a</td><td>b</td><td>c</td></tr>"
             "<tr><td>d</td><td>e</td><td></td></tr>")},
      {"columns cut and pad rows",
       {.data_source = "a  b  c\nd", .columns = Columns{{"X", "Y"}}},
       inner("<thead><tr><th>X</th><th>Y</th></tr></thead><tbody>"
             "<tr><td>a</td><td>b</td></tr><tr><td>d</td><td></td></tr>")},
      {"single spaces and tabs do not split; lines are trimmed first",
       {.data_source = "New York  10\na\tb\n  a  \n  B  2"},
       inner("<tbody><tr><td>New York</td><td>10</td></tr><tr><td>a\tb</td><td></td></tr>"
             "<tr><td>a</td><td></td></tr><tr><td>B</td><td>2</td></tr>")},
      {"blank lines and CRLF",
       {.data_source = "a  b\r\n   \r\n\r\nc  d\r\n"},
       inner("<tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>")},
      {"a cell of other white space is empty",
       {.data_source = "a  \t  b"},
       inner("<tbody><tr><td>a</td><td></td><td>b</td></tr>")},
      {"empty data with columns",
       {.data_source = "", .columns = Columns{{"A", "B", "C"}}},
       inner("<thead><tr><th>A</th><th>B</th><th>C</th></tr></thead><tbody>"
             "<tr><td colspan=\"3\"></td></tr>")},
      {"empty column list without rows",
       {.data_source = " \n", .columns = Columns{std::vector<std::string>{}}},
       inner("<thead><tr></tr></thead><tbody><tr><td colspan=\"1\"></td></tr>")},
      {"empty column list with rows",
       {.data_source = "a\nb", .columns = Columns{std::vector<std::string>{}}},
       inner("<thead><tr></tr></thead><tbody><tr></tr><tr></tr>")},
      {"empty data without columns", {.data_source = ""}, inner("<tbody><tr><td></td></tr>")},
      {"cells and headings are escaped, no links",
       {.data_source = "<b>  https://example.com", .columns = Columns{{"&"}}},
       inner("<thead><tr><th>&amp;</th></tr></thead><tbody><tr><td>&lt;b&gt;</td></tr>")},
  };
  for (const TableCase& c : cases) {
    const std::string html = render_table(c.table, bare_table_template(), budget);
    // The inner table lies between the first and second line feeds; this holds because no cell
    // here contains a line feed.
    const std::size_t first = html.find('\n');
    const std::size_t second = html.find('\n', first + 1);
    EXPECT_EQ(html.substr(first + 1, second - first - 1), c.expected_inner) << c.name;
  }
}

TEST(RenderTable, CaptionDataSourceAndSequentialFilling) {
  FillBudget budget = FillBudget::for_input(0);
  const Templates templates = bare_table_template();
  // A missing caption fills CAPTION with nothing, so the output starts with the line feed; an
  // empty caption still gets its div.
  EXPECT_EQ(render_table({.data_source = "a"}, templates, budget).substr(0, 1), "\n");
  EXPECT_EQ(render_table({.data_source = "a", .caption = ""}, templates, budget).substr(0, 38),
            "<div class=\"scb-table-caption\"></div>\n");

  // CAPTION, then TABLE, then DATA_SOURCE each replace every occurrence in the text built so far.
  // So the {TABLE} in the escaped caption becomes the table, and the cell text {DATA_SOURCE}
  // becomes the raw data. The placeholder inside the inserted data is not expanded again.
  const ast::TableNode table{.data_source = "x  {DATA_SOURCE}\n", .caption = "<{TABLE}>"};
  const std::string data = "x  {DATA_SOURCE}\n";
  const std::string inner_table = inner("<tbody><tr><td>x</td><td>" + data + "</td></tr>");
  EXPECT_EQ(render_table(table, templates, budget), "<div class=\"scb-table-caption\">&lt;" + inner_table +
                                                        "&gt;</div>\n" + inner_table + "\n" + data);
}

TEST(RenderTable, BuiltInLayoutAroundTheTable) {
  FillBudget budget = FillBudget::for_input(0);
  Templates templates;
  templates.table =
      "<div class=\"scb-table\">\n  {CAPTION}\n  <div class=\"scb-table-scroll\">\n    {TABLE}\n"
      "  </div>\n</div>";
  // With no caption, the caption line keeps only its indentation.
  EXPECT_EQ(render_table({.data_source = "a"}, templates, budget),
            "<div class=\"scb-table\">\n  \n  <div class=\"scb-table-scroll\">\n    " +
                inner("<tbody><tr><td>a</td></tr>") + "\n  </div>\n</div>");
}

}  // namespace
}  // namespace scriblon::render
