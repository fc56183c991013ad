/*
 * Checks how single AST nodes are turned into HTML through template strings, a component-switch
 * map and a fill budget. The NodeRendering fixture holds one set of builtin templates, default
 * sidecar hints, an in-memory asset resolver and one budget, and each test edits these before it
 * calls render, which hands all of them to render_node. Small builders make section, paragraph,
 * list-item and admonition nodes, and the tests compare either the full output or one fragment of
 * it. The budget lives in the fixture, so spending it in one render call still shows in later
 * calls of the same test.
 */
#include "render/node_rendering.h"

#include <gtest/gtest.h>

#include <string>

#include "in_memory_asset_resolver.h"
#include "render/builtin_templates.h"
#include "render/fill_budget.h"
#include "render/sidecar_render_hints.h"
#include "render/templates.h"

namespace scriblon::render {
namespace {

using testing::InMemoryAssetResolver;

class NodeRendering : public ::testing::Test {
 protected:
  // Reads the fixture's members at call time, so any edit a test makes to templates, settings or
  // resolver before the call shapes the result.
  std::string render(const ast::Node& node) {
    return render_node(node, templates, settings, resolver, budget);
  }
  // The map entry is set to false; an entry set to true or a missing entry leaves the component
  // on, and names match exactly, as ComponentSwitches shows.
  void switch_off(const std::string& name) { settings.components[name] = false; }

  Templates templates = builtin_templates();
  SidecarRenderHints settings;
  InMemoryAssetResolver resolver;
  // One budget is shared by every render call in a test; the doubling test below shows that 60
  // nested doublings exhaust it while 3 do not.
  FillBudget budget = FillBudget::for_input(0);
};

// The id is the number behind a "sec-" prefix, so "2.3" gives "sec-2.3", which the renderer turns
// into the anchor "sec-2-3" seen in the expectations.
ast::SectionNode section(std::string number, std::string title, std::uint8_t level,
                         std::vector<ast::Node> children = {}) {
  ast::SectionNode node;
  node.number = std::move(number);
  node.title = std::move(title);
  node.level = level;
  node.children = std::move(children);
  node.node_id = "sec-" + node.number;
  return node;
}

ast::ParagraphNode paragraph(std::string text) { return {.text = std::move(text), .node_id = "p"}; }

ast::ListItemNode item(std::string text, std::vector<ast::ListItemNode> children = {}) {
  return {.text = std::move(text), .children = std::move(children), .node_id = "li"};
}

// The node_id and render_hints keep their defaults; AdmonitionLevelAndTitle sets the hints itself.
ast::AdmonitionNode admonition(std::string level, std::vector<ast::Node> children = {}) {
  ast::AdmonitionNode node;
  node.level = std::move(level);
  node.children = std::move(children);
  return node;
}

// Level 2 gives an h3, the number goes in as written, the title is escaped, and the anchor comes
// from the node id with its dot replaced.
TEST_F(NodeRendering, SectionWithTheBuiltinTemplate) {
  EXPECT_EQ(render(section("2.3", "A & B <C>", 2, {paragraph("Body")})),
            "<section class=\"scb-section lvl-2 scb-print-block scb-print-section "
            "scb-print-section-lvl-2\" id=\"sec-2-3\" data-scb-block=\"section\" "
            "data-scb-level=\"2\" data-scb-anchor=\"sec-2-3\" data-scb-secnum=\"2.3\">\n"
            "  <h3 class=\"scb-section-title\">\n"
            "    <span class=\"scb-secnum\">2.3</span>\n"
            "    <span class=\"scb-title\">A &amp; B &lt;C&gt;</span>\n"
            "  </h3>\n"
            "  <div class=\"scb-section-body\">\n"
            "    <p class=\"scb-paragraph\">Body</p>\n"
            "  </div>\n"
            "</section>");
}

// The heading level is the section level plus one, capped at 6, and level 0 also lands on h6; the
// template reduces the output to level, heading level and anchor.
TEST_F(NodeRendering, HeadingLevelFollowsSectionLevel) {
  templates.section = "{LEVEL}:h{HLEVEL}:{ANCHOR}";
  struct Case {
    std::uint8_t level;
    std::string expected;
  };
  const Case cases[] = {{1, "1:h2"}, {2, "2:h3"}, {3, "3:h4"},   {4, "4:h5"},
                        {5, "5:h6"}, {0, "0:h6"}, {12, "12:h6"}, {255, "255:h6"}};
  for (const auto& c : cases) {
    // The level is printed through int because a std::uint8_t would stream as a character.
    EXPECT_EQ(render(section("1", "T", c.level)), c.expected + ":sec-1") << int(c.level);
  }
}

// With no node id the anchor is a slug of number and title: "2.3." and "Getting \"Started\""
// become "2-3-getting-started", with dots and spaces turned into dashes, quotes dropped, text
// lowered and the trailing dot left out.
TEST_F(NodeRendering, SectionWithoutNodeIdIsAnchoredByNumberAndTitle) {
  templates.section = "{ANCHOR}";
  ast::SectionNode node = section("2.3.", "Getting \"Started\"", 2);
  node.node_id.clear();
  EXPECT_EQ(render(node), "2-3-getting-started");
}

// Each pair replaces its placeholder in the text built so far, so a value holding a placeholder
// whose pair comes later is expanded, while one whose pair has already run stays as written.
TEST_F(NodeRendering, PlaceholdersAreFilledInSequence) {
  // The title is filled before the content, so the content shows in it too.
  templates.section = "[{TITLE}]{CONTENT}";
  EXPECT_EQ(render(section("1", "About {CONTENT}", 1, {paragraph("x")})),
            "[About <p class=\"scb-paragraph\">x</p>]<p class=\"scb-paragraph\">x</p>");

  // The admonition's content is filled before its title.
  EXPECT_EQ(render(admonition("Note", {paragraph("{TITLE}")})),
            "<aside class=\"scb-admonition scb-admonition-note\">\n"
            "  <div class=\"scb-admonition-title\">Note</div>\n"
            "  <div class=\"scb-admonition-body\"><p class=\"scb-paragraph\">Note</p></div>\n"
            "</aside>");

  // The list's {CONTENT} pair comes after its items.
  EXPECT_EQ(render(ast::BulletListNode{.items = {item("{CONTENT}")}, .node_id = "l"}),
            "<ul class=\"scb-list scb-bullet-list\">\n<li></li>\n\n</ul>");

  // {CODE} is filled after {CONTENT} with the same text.
  ast::CodeBlockNode code;
  // The builtin template puts the escaped content in place of {CONTENT}, giving "a{CODE}b"; the
  // {CODE} pair then replaces the {CODE} inside it with the same text once, giving "aa{CODE}bb".
  code.content = "a{CODE}b";
  EXPECT_NE(render(code).find(">aa{CODE}bb</code>"), std::string::npos);
}

// The switched-off section is replaced by its rendered children; the nested section is switched
// off as well and has no children, so only the paragraph is left.
TEST_F(NodeRendering, SwitchedOffSectionKeepsItsChildren) {
  switch_off("section");
  EXPECT_EQ(render(section("1", "T", 1, {paragraph("a"), section("1.1", "U", 2)})),
            "<p class=\"scb-paragraph\">a</p>");
}

// An admonition that is switched off renders nothing, including its children, even when it sits
// inside a section that is on.
TEST_F(NodeRendering, SwitchedOffAdmonitionDropsItsChildren) {
  switch_off("admonition");
  EXPECT_EQ(render(section("1", "T", 1, {admonition("Note", {paragraph("inside")})})).find("inside"),
            std::string::npos);
}

TEST_F(NodeRendering, ComponentSwitches) {
  ast::FigureNode figure;
  figure.src = "a.png";
  ast::CodeBlockNode code;
  ast::TableNode table;
  const std::pair<std::string, ast::Node> cases[] = {
      {"paragraph", paragraph("p")},
      {"bullet_list", ast::BulletListNode{.items = {item("i")}, .node_id = ""}},
      {"ordered_list", ast::OrderedListNode{.items = {item("i")}, .node_id = ""}},
      {"list_item", item("i")},
      {"figure", figure},
      {"code_block", code},
      {"table", table},
      {"admonition", admonition("Note")},
  };
  for (const auto& [name, node] : cases) {
    // Cleared for each case so the switch set by the previous case does not carry over.
    settings.components.clear();
    // This lowercase check holds only because the lookup is case-sensitive; the renamed entry must
    // not touch "paragraph".
    switch_off("Paragraph");  // names are case-sensitive: this switches nothing off
    // An explicit true behaves like a missing entry and still gives mark-up.
    settings.components[name] = true;
    EXPECT_NE(render(node), "") << name;
    switch_off(name);
    // Switching a node's own component off gives an empty string for that node type.
    EXPECT_EQ(render(node), "") << name;
  }
}

// With list items switched off, the list element is still produced from its template, with nothing
// between its newlines.
TEST_F(NodeRendering, ListItemSwitchEmptiesListsButKeepsTheirTemplate) {
  switch_off("list_item");
  EXPECT_EQ(render(ast::BulletListNode{.items = {item("a"), item("b")}, .node_id = ""}),
            "<ul class=\"scb-list scb-bullet-list\">\n\n</ul>");
  EXPECT_EQ(render(ast::OrderedListNode{.items = {item("a")}, .node_id = ""}),
            "<ol class=\"scb-list scb-ordered-list\">\n\n</ol>");
}

// A cover node renders to an empty string whether the cover switch is on or off, and whatever its
// layout and fields hold.
TEST_F(NodeRendering, CoverNodeGivesNothing) {
  EXPECT_EQ(render(ast::CoverNode{.layout = "x", .fields = {{"a", "b"}}, .node_id = "c"}), "");
  switch_off("cover");
  EXPECT_EQ(render(ast::CoverNode{}), "");
}

// A single-line text is only escaped; with a newline the first line goes in strong and the lines
// are joined by "<br/>\n", so an empty first line gives an empty strong and a trailing newline
// leaves a trailing break.
TEST_F(NodeRendering, ParagraphFirstLineIsBold) {
  const std::pair<std::string, std::string> cases[] = {
      {"Plain <b>", "Plain &lt;b&gt;"},
      {"Title line\nSecond line\nThird", "<strong>Title line</strong><br/>\nSecond line<br/>\nThird"},
      {"\nrest", "<strong></strong><br/>\nrest"},
      {"end\n", "<strong>end</strong><br/>\n"},
  };
  for (const auto& [text, body] : cases) {
    // render_paragraph is called directly, without settings or resolver, so no component switch
    // applies here.
    EXPECT_EQ(render_paragraph(paragraph(text), templates, budget),
              "<p class=\"scb-paragraph\">" + body + "</p>")
        << text;
  }
}

TEST_F(NodeRendering, BoldListItems) {
  // In a bullet list only items with nested items are bold; nested items
  // never are, and form a bullet list whatever the parent list is.
  const ast::BulletListNode bullets{
      .items = {item("Parent", {item("Child", {item("Grandchild")})}), item("Other")}, .node_id = ""};
  // Only "Parent" is bold: "Child" has nested items too but is itself nested, and every nested
  // level comes out as a ul.
  EXPECT_EQ(render(bullets),
            "<ul class=\"scb-list scb-bullet-list\">\n"
            "<li><strong>Parent</strong>\n<ul class=\"scb-list scb-bullet-list\">\n"
            "<li>Child\n<ul class=\"scb-list scb-bullet-list\">\n<li>Grandchild</li>\n</ul>\n</li>\n"
            "</ul>\n</li>\n"
            "<li>Other</li>\n"
            "\n</ul>");

  const ast::OrderedListNode ordered{.items = {item("One\ntwo", {item("Sub")})}, .node_id = ""};
  // In an ordered list an item with children is not bold, and its newline only becomes a break.
  EXPECT_EQ(render(ordered),
            "<ol class=\"scb-list scb-ordered-list\">\n"
            "<li>One<br/>\ntwo\n<ul class=\"scb-list scb-bullet-list\">\n<li>Sub</li>\n</ul>\n"
            "</li>\n\n</ol>");

  // An item rendered on its own bolds its first line as a paragraph does.
  EXPECT_EQ(render(item("Lone\nline")), "<li><strong>Lone</strong><br/>\nline</li>\n");
  // With false no bolding is applied and the text is only escaped.
  EXPECT_EQ(render_list_item(item("a & b"), false), "<li>a &amp; b</li>\n");
}

// {LEVEL} is the level lowered and escaped but not trimmed; {TITLE} is a string "title" hint
// trimmed of whitespace, including non-ASCII space, and otherwise the level as written and
// escaped. Lowering follows full Unicode case mapping, so U+0130 becomes two code points.
TEST_F(NodeRendering, AdmonitionLevelAndTitle) {
  templates.admonition = "{LEVEL}|{TITLE}";
  struct Case {
    std::string level;
    std::optional<nlohmann::json> title_hint;
    std::string expected;
  };
  const Case cases[] = {
      {"WARNING", std::nullopt, "warning|WARNING"},
      {"WARNING", "  Careful  ", "warning|Careful"},
      {"WARNING", "", "warning|WARNING"},
      {"WARNING", "\u3000\t", "warning|WARNING"},
      {"WARNING", 5, "warning|WARNING"},
      {" Tip <x> ", "A & B", " tip &lt;x&gt; |A &amp; B"},
      {"\u00DCBERSICHT", std::nullopt, "\u00FCbersicht|\u00DCBERSICHT"},
      {"\u0130", std::nullopt, "i\u0307|\u0130"},
  };
  for (const auto& c : cases) {
    ast::AdmonitionNode node = admonition(c.level);
    // Only the "title" key is set; a hint that is not a string, such as 5, is ignored like a
    // missing one.
    if (c.title_hint) node.render_hints = ast::NodeRenderHints{{"title", *c.title_hint}};
    EXPECT_EQ(render(node), c.expected) << c.level;
  }
  ast::AdmonitionNode other_hint = admonition("Note");
  other_hint.render_hints = ast::NodeRenderHints{{"caption", "x"}};
  // A hint under any other key leaves the title at the level text.
  EXPECT_EQ(admonition_title(other_hint), "Note");
}

TEST_F(NodeRendering, Figure) {
  ast::FigureNode figure;
  figure.src = "img/a b.png";
  // With no alt the attribute is still written empty, with no width there is no style, and a
  // missing caption leaves a blank line.
  EXPECT_EQ(render(figure),
            "<figure class=\"scb-figure\">\n"
            "  <img class=\"scb-figure-img\" src=\"img/a b.png\" alt=\"\"/>\n"
            "  \n"
            "</figure>");

  figure.alt = "\"x\"";
  figure.width = "50%";
  figure.caption = "A <cap>";
  // The alt is escaped into an attribute, the width goes into a max-width style, and the caption
  // is escaped into a figcaption.
  EXPECT_EQ(render(figure),
            "<figure class=\"scb-figure\">\n"
            "  <img class=\"scb-figure-img\" src=\"img/a b.png\" alt=\"&quot;x&quot;\" "
            "style=\"max-width:50%;\"/>\n"
            "  <figcaption class=\"scb-figure-caption\">A &lt;cap&gt;</figcaption>\n"
            "</figure>");

  // Present but empty fields still give their mark-up.
  templates.figure = "{WIDTH_ATTR}|{CAPTION}|{FIGURE_SRC}|{FIGURE_ALT}|{FIGURE_CAPTION}";
  // An empty but present width or caption still gives its mark-up, so presence rather than content
  // decides; {FIGURE_SRC} and {FIGURE_ALT} hold the raw source and the escaped alt.
  figure.width = "";
  figure.caption = "";
  EXPECT_EQ(render(figure),
            " style=\"max-width:;\"|<figcaption class=\"scb-figure-caption\"></figcaption>|"
            "img/a b.png|&quot;x&quot;|");
}

// When the resolver knows the source, {SRC} becomes a data URI whose type follows the file
// extension and whose body is the resolver's bytes in base64.
TEST_F(NodeRendering, FigureImageIsEmbeddedThroughTheResolver) {
  templates.figure = "{SRC}";
  resolver.add("pic.png", "abc");
  ast::FigureNode figure;
  figure.src = "pic.png";
  EXPECT_EQ(render(figure), "data:image/png;base64,YWJj");
}

TEST_F(NodeRendering, CodeBlock) {
  ast::CodeBlockNode code;
  code.content = "if a < b:\n  print(\"x\")";
  // With no language the class falls back to "language-plain", the code is escaped, and a missing
  // caption leaves a blank line.
  EXPECT_EQ(render_code_block(code, templates, budget),
            "<div class=\"scb-codeblock\">\n"
            "  \n"
            "  <pre class=\"scb-pre\"><code class=\"scb-code language-plain\">if a &lt; b:\n"
            "  print(&quot;x&quot;)</code></pre>\n"
            "</div>");

  // An empty language gives an empty {LANGUAGE}, and a caption is wrapped in its own div with its
  // text left as it is.
  templates.code_block = "{CAPTION}|{LANGUAGE}|{CODE}";
  code.language = "";
  code.caption = "See https://example.org";
  code.content = "x";
  EXPECT_EQ(render_code_block(code, templates, budget),
            "<div class=\"scb-codeblock-caption\">See https://example.org</div>||x");
}

// Each admonition level doubles its children's output, so depth 3 gives 2^3 = 8 copies of "x";
// depth 60 would need 2^60 bytes, so the budget refuses it, the result is empty, and the budget
// stays spent.
TEST_F(NodeRendering, AdmonitionTemplateThatDoublesItsContentStopsAtTheBudget) {
  templates.admonition = "{CONTENT}{CONTENT}";
  templates.paragraph = "x";
  const auto nested = [](int depth) {
    ast::Node node = paragraph("p");
    for (int level = 0; level < depth; ++level) {
      node = ast::AdmonitionNode{.level = "note", .children = {node}, .node_id = "a"};
    }
    return node;
  };
  EXPECT_EQ(render(nested(3)), "xxxxxxxx");
  EXPECT_FALSE(budget.spent());
  EXPECT_EQ(render(nested(60)), "");
  EXPECT_TRUE(budget.spent());
}

// The two-space gap in data_source splits "a  b" into two cells of one row, and the missing
// caption leaves {CAPTION} empty.
TEST_F(NodeRendering, TableUsesTheTableTemplate) {
  templates.table = "[{CAPTION}]{TABLE}";
  ast::TableNode table;
  table.data_source = "a  b";
  EXPECT_EQ(render(table),
            "[]<table class=\"scb-table-inner\"><tbody><tr><td>a</td><td>b</td>"
            "</tr></tbody></table>");
}

}  // namespace
}  // namespace scriblon::render
