/*
 * Tests the per-type node builders, which turn one parsed injection entry into an AST node and
 * place it in a section. Each case parses a YAML flow mapping into an InjectionSpec and looks up
 * the builder for its type. It runs that builder on a section holding paragraphs "a" and "b",
 * through an EditableSection with a strict ProblemReporter, closes the section, and then checks
 * the children or the returned error. The checks cover required fields, admonition levels and ids,
 * where each node lands, code, table, figure and paragraph fields, and how render hints are kept
 * or dropped.
 */
#include "inject/node_builders.h"

#include <gtest/gtest.h>

#include <sstream>

#include "document_builder.h"

namespace scriblon::inject {
namespace {

using namespace testing;

// Reads one entry written as a YAML flow mapping.
InjectionSpec entry(const std::string& yaml) {
  // Both checks are soft expectations that print the YAML text, so a case with a malformed entry
  // shows which entry it was.
  auto value = parse_yaml(yaml);
  EXPECT_TRUE(value.has_value()) << yaml;
  auto spec = InjectionSpec::deserialize(*value);
  EXPECT_TRUE(spec.has_value()) << yaml << ": " << spec.error().message();
  return *spec;
}

// Pairs the section as it stands after the builder ran with the builder's result, so a test can
// check that a failure left the children untouched.
struct Built {
  ast::SectionNode section;
  support::Result<void> result;
};

// The default index 3 is what generated ids carry, as in "inj-note-3". The section always starts
// as paragraphs "a" and "b", so a node appended at the end is children[2].
Built build(const std::string& yaml, std::size_t index = 3) {
  Built built{section("1", {paragraph("a"), paragraph("b")}), {}};
  const InjectionSpec spec = entry(yaml);
  const NodeBuilder builder = builder_for(spec.type);
  // builder_for returns null for a type it does not know, as the end of the first test shows, so
  // the expectation names the type.
  EXPECT_NE(builder, nullptr) << spec.type;
  std::ostringstream warnings;
  EditableSection editable(built.section);
  // ProblemReporter(true, ...) is strict mode: problems come back in the result rather than as
  // lines in the warnings stream, which these tests then ignore.
  built.result = builder(editable, spec, index, ProblemReporter(true, warnings));
  // The section is read only after close, as in every other use of EditableSection in these tests.
  editable.close();
  return built;
}

// Renders optional hints as a compact JSON object, or "none" when absent, so an empty map "{}" and
// a missing map differ in one string comparison. A default nlohmann::json object keeps its keys
// sorted, so the output does not depend on the order of the hints.
std::string hints_json(const std::optional<ast::NodeRenderHints>& hints) {
  if (!hints) return "none";
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : *hints) object[key] = value;
  return object.dump();
}

TEST(NodeBuildersTest, RequiredFieldsFailInBothKindsOfEntry) {
  // Each pair is an entry lacking what its type needs, plus the exact error. Headers alone are not
  // enough for a table, and a csv made only of blank lines counts as empty.
  const std::pair<std::string, std::string> cases[] = {
      {"{type: code, target: {section: '1'}}", "code_block injection requires content or code"},
      {"{type: table, target: {section: '1'}}", "table injection requires data_source, csv, or headers+rows"},
      {"{type: table, headers: [a], target: {section: '1'}}",
       "table injection requires data_source, csv, or headers+rows"},
      {"{type: table, csv: \"\\n  \\n\", target: {section: '1'}}", "inline table data is empty"},
      {"{type: figure, alt: x, target: {section: '1'}}", "figure injection requires src"},
      {"{type: paragraph, title: x, target: {section: '1'}}", "paragraph injection requires text"},
  };
  for (const auto& [yaml, message] : cases) {
    Built built = build(yaml);
    ASSERT_FALSE(built.result.has_value()) << yaml;
    EXPECT_EQ(built.result.error().message(), message);
    // A failing builder must leave the section exactly as it was.
    EXPECT_EQ(shape(built.section.children), "a b") << yaml;
  }
  // Type lookup is case-sensitive, and "image" is not accepted as another name for figure.
  EXPECT_EQ(builder_for("Note"), nullptr);
  EXPECT_EQ(builder_for("image"), nullptr);
}

TEST(NodeBuildersTest, NewAdmonitions) {
  // An empty text still yields one paragraph child, whose id is derived from the index as
  // "inj-3-p0". An explicit id replaces the generated node id, and the title becomes a render
  // hint.
  Built with_text = build("{type: tip, text: '', id: note-1, title: T, target: {section: '1'}}");
  ASSERT_TRUE(with_text.result);
  const auto& tip = std::get<ast::AdmonitionNode>(with_text.section.children[2]);
  EXPECT_EQ(tip.level, "TIP");
  EXPECT_EQ(tip.node_id, "note-1");
  ASSERT_EQ(tip.children.size(), 1u);
  EXPECT_EQ(std::get<ast::ParagraphNode>(tip.children[0]), (ast::ParagraphNode{"", "inj-3-p0"}));
  EXPECT_EQ(hints_json(tip.render_hints), R"({"title":"T"})");

  // With no text there are no children, an empty render_hints map becomes no hints at all, and
  // type admonition defaults to level NOTE with the id "inj-admonition-<index>".
  Built bare = build("{type: admonition, render_hints: {}, target: {section: '1'}}");
  const auto& plain = std::get<ast::AdmonitionNode>(bare.section.children[2]);
  EXPECT_EQ(plain.level, "NOTE");
  EXPECT_EQ(plain.node_id, "inj-admonition-3");
  EXPECT_TRUE(plain.children.empty());
  EXPECT_FALSE(plain.render_hints.has_value());

  // An explicit level is kept as written, even in lowercase and even when it differs from what the
  // type would give.
  Built info = build("{type: warning, level: info, target: {section: '1'}}");
  EXPECT_EQ(std::get<ast::AdmonitionNode>(info.section.children[2]).level, "info");
}

TEST(NodeBuildersTest, AfterBlockOutranksPrependOnlyForNewAdmonitions) {
  // For a new admonition, after_block: 0 wins over prepend, so the note lands after "a". A figure
  // with the same target is prepended instead.
  Built note = build("{type: note, target: {section: '1', prepend: true, after_block: 0}}");
  EXPECT_EQ(shape(note.section.children), "a inj-note-3 b");
  Built figure = build("{type: figure, src: x.png, target: {section: '1', prepend: true, after_block: 0}}");
  EXPECT_EQ(shape(figure.section.children), "inj-figure-3 a b");
}

TEST(NodeBuildersTest, AdmonitionWithRangeWrapsAndDropsItsText) {
  // With a from_node/to_node range the note wraps children 0 to 1 inclusive instead of being
  // inserted, and its text is not added as a paragraph.
  Built wrapped =
      build("{type: note, text: dropped, target: {section: '1', from_node: 0, to_node: 1, prepend: true}}");
  ASSERT_TRUE(wrapped.result);
  EXPECT_EQ(shape(wrapped.section.children), "inj-note-3[a b]");
}

TEST(NodeBuildersTest, CodeBlocks) {
  // content wins over code even when content is empty. An empty render_hints map is kept as "{}"
  // here, unlike for admonitions, and the id uses the type as written.
  Built code = build(
      "{type: code_block, content: '', code: ignored, language: c, render_hints: {}, "
      "target: {section: '1', prepend: true}}");
  ASSERT_TRUE(code.result);
  const auto& block = std::get<ast::CodeBlockNode>(code.section.children[0]);
  EXPECT_EQ(block.content, "");
  EXPECT_EQ(block.language, "c");
  EXPECT_FALSE(block.caption.has_value());
  EXPECT_EQ(hints_json(block.render_hints), "{}");
  EXPECT_EQ(block.node_id, "inj-code_block-3");

  // code and codeblock are both accepted and keep their own spelling in the id. The code text
  // keeps its leading spaces and its trailing newline unchanged.
  for (const char* type : {"code", "codeblock"}) {
    Built other = build(std::string("{type: ") + type + ", code: \"  x\\n\", target: {section: '1'}}");
    const auto& node = std::get<ast::CodeBlockNode>(other.section.children[2]);
    EXPECT_EQ(node.node_id, std::string("inj-") + type + "-3");
    EXPECT_EQ(node.content, "  x\n");
    EXPECT_EQ(hints_json(node.render_hints), "none");
  }
}

TEST(NodeBuildersTest, TablesTakeTheFirstSourceGiven) {
  struct Case {
    std::string yaml;
    std::string data_source;
    std::optional<std::vector<std::string>> columns;
  };
  // Precedence is data_source, then csv, then headers+rows. With csv, the first non-blank line
  // gives the columns and the other non-blank lines the data, and a columns field is ignored. With
  // headers+rows, cells are joined by two spaces, a null row gives an empty line, and rows are
  // joined by newlines: [[a  b, c], ~, [d]] gives "a  b  c", "" and "d". Empty headers give an
  // empty column list rather than none.
  const Case cases[] = {
      {"{type: table, data_source: 'x  y', csv: 'a  b', target: {section: '1'}}", "x  y", std::nullopt},
      {"{type: table, data_source: d, columns: [c], headers: [h], rows: [[r]], target: {section: '1'}}", "d",
       std::vector<std::string>{"c"}},
      {"{type: table, csv: \"Name  Value\\nA  1\\n\\n  B  2\\n\", columns: [ignored], target: {section: "
       "'1'}}",
       "A  1\n  B  2", std::vector<std::string>{"Name", "Value"}},
      {"{type: table, csv: 'H1  H2', target: {section: '1'}}", "", std::vector<std::string>{"H1", "H2"}},
      {"{type: table, headers: [h1, h2], rows: [[a  b, c], ~, [d]], target: {section: '1'}}", "a  b  c\n\nd",
       std::vector<std::string>{"h1", "h2"}},
      {"{type: table, headers: [], rows: [], target: {section: '1'}}", "", std::vector<std::string>{}},
  };
  for (const auto& c : cases) {
    Built built = build(c.yaml);
    ASSERT_TRUE(built.result) << c.yaml << ": " << built.result.error().message();
    const auto& table = std::get<ast::TableNode>(built.section.children[2]);
    EXPECT_EQ(table.data_source, c.data_source) << c.yaml;
    EXPECT_EQ(table.columns, c.columns) << c.yaml;
    EXPECT_EQ(table.node_id, "inj-table-3");
  }
  // An explicit id replaces the generated one, and caption and an empty hint map are both kept.
  Built hinted =
      build("{type: table, data_source: d, caption: C, render_hints: {}, id: t, target: {section: '1'}}");
  const auto& table = std::get<ast::TableNode>(hinted.section.children[2]);
  EXPECT_EQ(table.caption, "C");
  EXPECT_EQ(hints_json(table.render_hints), "{}");
  EXPECT_EQ(table.node_id, "t");
}

TEST(NodeBuildersTest, Figures) {
  // The alignment field overrides the alignment key inside render_hints, while other hint keys
  // such as border stay. columns has no effect on a figure.
  Built full = build(
      "{type: figure, src: a.png, alt: A, caption: C, width: '56%', alignment: center, "
      "render_hints: {alignment: left, border: true}, columns: [x], target: {section: '1'}}");
  const auto& figure = std::get<ast::FigureNode>(full.section.children[2]);
  EXPECT_EQ(figure.src, "a.png");
  EXPECT_EQ(figure.alt, "A");
  EXPECT_EQ(figure.caption, "C");
  EXPECT_EQ(figure.width, "56%");
  EXPECT_EQ(hints_json(figure.render_hints), R"({"alignment":"center","border":true})");
  EXPECT_EQ(figure.node_id, "inj-figure-3");

  // An empty src is accepted; only a missing src fails. Absent optional fields stay absent, and an
  // empty render_hints map becomes none.
  Built bare = build("{type: figure, src: '', render_hints: {}, target: {section: '1'}}");
  const auto& plain = std::get<ast::FigureNode>(bare.section.children[2]);
  EXPECT_FALSE(plain.alt || plain.caption || plain.width || plain.render_hints);
}

TEST(NodeBuildersTest, ParagraphsIgnoreEverythingButTextAndId) {
  // before_paragraph: 1 puts the paragraph before "b". title and render_hints are dropped, and the
  // empty id is kept as empty rather than replaced by a generated one.
  Built built = build(
      "{type: paragraph, text: \"a\\tb\", title: T, render_hints: {x: 1}, id: '', "
      "target: {section: '1', before_paragraph: 1}}");
  ASSERT_TRUE(built.result);
  EXPECT_EQ(std::get<ast::ParagraphNode>(built.section.children[1]), (ast::ParagraphNode{"a\tb", ""}));
  EXPECT_EQ(built.section.children.size(), 3u);
}

}  // namespace
}  // namespace scriblon::inject
