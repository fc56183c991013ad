/*
 * Checks the section outlines: render_outline's nested tree of details and lists for the screen,
 * build_outline_tree's grouping of a flat item list by level, and render_pdf_toc's flat contents
 * list for print, fed by collect_flat_sections. The helpers leaf, branch, tree, toc_item and toc
 * spell out the exact mark-up each expectation is built from, so a change in mark-up is made in
 * these helpers rather than in every test.
 */
#include "render/outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scriblon::render {
namespace {

// The id is built before number is moved into the node, since the moved-from string would no
// longer hold the number.
ast::Node section(std::string number, std::uint8_t level, std::string title = "T",
                  std::vector<ast::Node> children = {}) {
  ast::SectionNode node;
  node.node_id = "sec-" + number;
  node.number = std::move(number);
  node.title = std::move(title);
  node.level = level;
  node.children = std::move(children);
  return node;
}

// An entry without children gets a spacer span in place of a toggle and no details element.
std::string leaf(const std::string& anchor, const std::string& label) {
  return "<li><div class=\"scb-outline-row\"><span class=\"scb-outline-spacer\" "
         "aria-hidden=\"true\"></span><a class=\"scb-outline-link\" href=\"#" +
         anchor + "\">" + label + "</a></div></li>";
}

// An entry with children is a details element whose summary holds the link, opened when open is
// true.
std::string branch(bool open, const std::string& anchor, const std::string& label,
                   const std::string& children) {
  return std::string("<li>") + (open ? "<details open>" : "<details>") +
         "<summary><div class=\"scb-outline-row\"><span class=\"scb-outline-toggle\" "
         "aria-hidden=\"true\"></span><a class=\"scb-outline-link\" href=\"#" +
         anchor + "\">" + label + "</a></div></summary><ul>" + children + "</ul></details></li>";
}

std::string tree(const std::string& items) { return "<ul class=\"scb-outline-tree\">" + items + "</ul>"; }

// Empty input still gives the outer list, and non-section nodes such as the paragraph are skipped
// rather than ending a group.
TEST(RenderOutline, NestsByLevel) {
  EXPECT_EQ(render_outline({}, std::nullopt), tree(""));

  const std::vector<ast::Node> nodes = {section("1", 1), ast::ParagraphNode{.text = "p"}, section("1.1", 2),
                                        section("1.2", 2), section("2", 1)};
  EXPECT_EQ(render_outline(nodes, std::nullopt),
            tree(branch(true, "sec-1", "1 T", leaf("sec-1-1", "1.1 T") + leaf("sec-1-2", "1.2 T")) +
                 leaf("sec-2", "2 T")));
}

// No depth acts like depth 2: a branch is open when its level is below the depth, so 3 opens
// levels 1 and 2, and both 1 and 0 open none.
TEST(RenderOutline, OpenDepth) {
  const std::vector<ast::Node> nodes = {section("1", 1), section("1.1", 2), section("1.1.1", 3)};
  const auto expected = [](bool open1, bool open2) {
    return tree(
        branch(open1, "sec-1", "1 T", branch(open2, "sec-1-1", "1.1 T", leaf("sec-1-1-1", "1.1.1 T"))));
  };
  EXPECT_EQ(render_outline(nodes, std::nullopt), expected(true, false));
  EXPECT_EQ(render_outline(nodes, 3), expected(true, true));
  EXPECT_EQ(render_outline(nodes, 1), expected(false, false));
  EXPECT_EQ(render_outline(nodes, 0), expected(false, false));
}

// "0.5" at level 2 has no level-1 entry before it and "1.1.1" skips level 2, so both are dropped;
// the level-0 section counts as top level, its own children are not walked, and its label is
// escaped.
TEST(RenderOutline, DropsEntriesWithoutParentAndEscapes) {
  const std::vector<ast::Node> nodes = {section("0.5", 2), section("1", 1), section("1.1.1", 3),
                                        section("1.2", 2),
                                        section("2.", 0, "A & \"B\"", {section("2.1", 2)})};
  EXPECT_EQ(render_outline(nodes, std::nullopt), tree(branch(true, "sec-1", "1 T", leaf("sec-1-2", "1.2 T")) +
                                                      leaf("sec-2", "2. A &amp; &quot;B&quot;")));
}

TEST(BuildOutlineTree, ReturnsWhereItStopped) {
  const std::vector<OutlineItem> items = {
      {"a", "a", {}, 2}, {"b", "b", {}, 3}, {"c", "c", {}, 1}, {"d", "d", {}, 2}};
  // Starting at index 0 for level 2, "b" nests under "a", and the walk stops at "c" because level
  // 1 is above level 2, returning index 2 with "d" not read.
  const auto [entries, stop] = build_outline_tree(items, 2, 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].label, "a");
  ASSERT_EQ(entries[0].children.size(), 1u);
  EXPECT_EQ(entries[0].children[0].label, "b");
  EXPECT_EQ(stop, 2u);
}

TEST(BuildOutlineTree, DeepestLevelsAndLongRuns) {
  // One chain through every level, so the deepest entry sits at level 255.
  std::vector<OutlineItem> items;
  // Levels run 1 to 255, the full range of std::uint8_t, so each x nests under the one before.
  for (int level = 1; level <= 255; ++level) {
    items.push_back({"x", "x", {}, static_cast<std::uint8_t>(level)});
  }
  // "after" becomes a sibling of the level-255 x, so following the last child at each step ends on
  // it, while "top" starts a second top-level entry and the stop index covers every item.
  items.push_back({"after", "after", {}, 255});
  items.push_back({"top", "top", {}, 1});
  const auto [entries, stop] = build_outline_tree(items, 1, 0);
  EXPECT_EQ(stop, items.size());
  ASSERT_EQ(entries.size(), 2u);
  const OutlineItem* deepest = &entries[0];
  while (!deepest->children.empty()) deepest = &deepest->children.back();
  EXPECT_EQ(deepest->level, 255);
  EXPECT_EQ(deepest->label, "after");
  EXPECT_EQ(entries[1].label, "top");

  std::vector<ast::Node> flat;
  // Twenty thousand sections climb to level 200 and fall back to 1 again and again; only a
  // non-empty result is checked.
  for (int i = 0; i < 20000; ++i) flat.push_back(section(std::to_string(i), (i % 200) + 1));
  EXPECT_FALSE(render_outline(flat, 255).empty());
}

std::string toc_item(int level, const std::string& anchor, const std::string& number,
                     const std::string& title) {
  const std::string l = std::to_string(level);
  return "<li class=\"scb-pdf-toc-item lvl-" + l + "\" data-scb-level=\"" + l + "\" data-scb-anchor=\"" +
         anchor + "\"><a class=\"scb-pdf-toc-link\" href=\"#" + anchor +
         "\"><span class=\"scb-pdf-toc-secnum\">" + number + "</span> <span class=\"scb-pdf-toc-text\">" +
         title + "</span></a></li>";
}

std::string toc(const std::string& title, const std::string& items) {
  return "<nav class=\"scb-pdf-toc scb-print-page-break-after\" id=\"contents\" "
         "data-scb-block=\"toc\"><h1 class=\"scb-pdf-toc-title\">" +
         title + "</h1><ul class=\"scb-pdf-toc-list\">" + items + "</ul></nav>";
}

// Default settings give the title "Contents" and levels 1 to 3, and each entry keeps document
// order, with level 3 listed although no level 2 comes before it. A maximum depth of 0 keeps only
// level 1, 4 adds the level-4 entry, the title is escaped, and switching the list off gives an
// empty string.
TEST(RenderPdfToc, SwitchTitleAndDepth) {
  SidecarRenderHints settings;
  const std::vector<ast::Node> nodes = {section("1", 1), section("1.1.1.1", 4), section("1.1.1", 3),
                                        section("2.", 1, "Scope")};
  const std::string level_one = toc_item(1, "sec-1", "1", "T");
  const std::string level_three = toc_item(3, "sec-1-1-1", "1.1.1", "T");
  const std::string scope = toc_item(1, "sec-2", "2.", "Scope");

  EXPECT_EQ(render_pdf_toc({}, settings), toc("Contents", ""));
  EXPECT_EQ(render_pdf_toc(nodes, settings), toc("Contents", level_one + level_three + scope));

  settings.pdf.pdf_toc_enabled = true;
  settings.pdf.pdf_toc_title = "A & B";
  settings.pdf.pdf_toc_max_depth = 0;
  EXPECT_EQ(render_pdf_toc(nodes, settings), toc("A &amp; B", level_one + scope));
  settings.pdf.pdf_toc_max_depth = 4;
  EXPECT_EQ(render_pdf_toc(nodes, settings),
            toc("A &amp; B", level_one + toc_item(4, "sec-1-1-1-1", "1.1.1.1", "T") + level_three + scope));

  settings.pdf.pdf_toc_enabled = false;
  EXPECT_EQ(render_pdf_toc(nodes, settings), "");
}

// collect_flat_sections walks section children but not admonition children, so section "5" is
// missing. The level-0 section is stored as level 1 with its raw title and the anchor "9-t" made
// from number and title; render_pdf_toc escapes the title later.
TEST(RenderPdfToc, DescendsIntoSectionChildrenAndEscapes) {
  ast::SectionNode odd;
  odd.number = "9";
  odd.title = "<T>";
  odd.level = 0;
  odd.node_id = "";
  const std::vector<ast::Node> nodes = {
      section("1", 1, "A", {ast::ParagraphNode{}, section("1.1", 2, "B", {odd})}),
      ast::AdmonitionNode{.level = "note", .children = {section("5", 1)}}, section("2", 1)};
  std::vector<FlatSectionItem> items;
  collect_flat_sections(nodes, items);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2], (FlatSectionItem{"9", "<T>", "9-t", 1}));
  EXPECT_EQ(items[3].number, "2");

  EXPECT_EQ(render_pdf_toc(nodes, SidecarRenderHints{}),
            toc("Contents", toc_item(1, "sec-1", "1", "A") + toc_item(2, "sec-1-1", "1.1", "B") +
                                toc_item(1, "9-t", "9", "&lt;T&gt;") + toc_item(1, "sec-2", "2", "T")));
}

}  // namespace
}  // namespace scriblon::render
