/*
 * Pins the exact text that serialize produces for documents, covers and single nodes. Nesting is
 * indented by two spaces, and each node kind has a fixed field order starting with its "type" tag.
 * Map keys are sorted, and optional fields appear or vanish by their own rules. Strings are
 * escaped byte by byte. The sample document is shared by the layout test and the deep-copy test,
 * so changing it changes both expectations.
 */
#include "ast/json_writer.h"

#include <gtest/gtest.h>

namespace scriblon::ast {
namespace {

// Builds one document that touches most writer paths: a cover with metadata, unsorted document
// metadata, an empty section carrying a source line, and a second-level section. That section
// holds a paragraph needing escapes and a two-level bullet list.
Document sample_document() {
  Document doc;
  doc.title = "Guide";
  doc.cover = DocumentCover{.title = "Guide", .metadata = {{"Version", "1"}, {"Author", "Ann"}}};
  // Keys are given out of order and one starts with an underscore. The expected output lists them
  // by byte order, so uppercase "Author", "Status" and "Version" come before "_comments".
  doc.metadata = {{"_comments", "x"}, {"Version", "1"}, {"Author", "Ann"}, {"Status", "draft"}};
  // This section has no children, yet it is written as "children": []. Its SourceRef{3} becomes a
  // "source" object with "line": 3.
  SectionNode empty{.number = "1", .title = "Intro", .level = 1, .node_id = "sec-1", .source = SourceRef{3}};
  // No source is set here, so this section's output has no "source" key at all.
  SectionNode body{.number = "1.1.", .title = "Body", .level = 2, .node_id = "sec-1.1."};
  // Newline, tab, quote and U+001F must come out escaped. The two UTF-8 bytes of é, the DEL byte
  // 0x7F and the slash must come out unchanged.
  body.children.push_back(ParagraphNode{"two\nlines\t\"q\" caf\xC3\xA9 \x1F\x7F/", "p-1.1.-0"});
  // Items inside a list carry no "type" tag, and an item writes "children" only when it has nested
  // items, as "flat" and "inner" show.
  body.children.push_back(BulletListNode{
      {ListItemNode{"outer", {ListItemNode{"inner", {}, "li-2"}}, "li-1"}, ListItemNode{"flat", {}, "li-3"}},
      "ul-1"});
  doc.children = {empty, body};
  return doc;
}

TEST(JsonWriterTest, DocumentLayoutIsExact) {
  // The node_id "doc" was never set on the document, yet it is written last. Inside the paragraph
  // text, the DEL byte is spliced in as an ordinary literal between raw-string pieces, since the
  // output keeps that byte as is.
  EXPECT_EQ(serialize(sample_document()), R"({
  "type": "document",
  "cover": {
    "type": "cover",
    "title": "Guide",
    "metadata": {
      "Author": "Ann",
      "Version": "1"
    }
  },
  "title": "Guide",
  "metadata": {
    "Author": "Ann",
    "Status": "draft",
    "Version": "1",
    "_comments": "x"
  },
  "children": [
    {
      "type": "section",
      "number": "1",
      "title": "Intro",
      "level": 1,
      "children": [],
      "node_id": "sec-1",
      "source": {
        "line": 3
      }
    },
    {
      "type": "section",
      "number": "1.1.",
      "title": "Body",
      "level": 2,
      "children": [
        {
          "type": "paragraph",
          "text": "two\nlines\t\"q\" café \u001f)"
                                          "\x7F"
                                          R"(/",
          "node_id": "p-1.1.-0"
        },
        {
          "type": "bullet_list",
          "items": [
            {
              "text": "outer",
              "children": [
                {
                  "text": "inner",
                  "node_id": "li-2"
                }
              ],
              "node_id": "li-1"
            },
            {
              "text": "flat",
              "node_id": "li-3"
            }
          ],
          "node_id": "ul-1"
        }
      ],
      "node_id": "sec-1.1."
    }
  ],
  "node_id": "doc"
})");
}

TEST(JsonWriterTest, OptionalFieldsFollowTheirPresenceRules) {
  Document doc;
  // An empty subtitle that was set is still written. The title is written as "" although it was
  // never assigned. The absent cover and the empty metadata produce no keys.
  doc.subtitle = "";
  doc.description = "d";
  EXPECT_EQ(serialize(doc),
            "{\n  \"type\": \"document\",\n  \"title\": \"\",\n  \"subtitle\": \"\",\n"
            "  \"description\": \"d\",\n  \"children\": [],\n  \"node_id\": \"doc\"\n}");
  // The cover leaves empty texts out instead.
  EXPECT_EQ(serialize(DocumentCover{.title = "T"}), "{\n  \"type\": \"cover\",\n  \"title\": \"T\"\n}");
}

TEST(JsonWriterTest, InjectedKindsWriteHintsSortedAndEmptyContainers) {
  // The empty column list and the empty hint map are both set, so they appear as [] and {} instead
  // of being dropped.
  TableNode table{.data_source = "a  b",
                  .columns = std::vector<std::string>{},
                  .render_hints = NodeRenderHints{},
                  .node_id = "inj-table-0"};
  EXPECT_EQ(serialize(Node{table}),
            "{\n  \"type\": \"table\",\n  \"data_source\": \"a  b\",\n  \"columns\": [],\n"
            "  \"render_hints\": {},\n  \"node_id\": \"inj-table-0\"\n}");

  NodeRenderHints hints;
  // A nested JSON value inside the hints. The expected text sorts object keys at every depth ("a"
  // before "b", "alpha" before "zeta"). It puts each array element on its own line and keeps the
  // empty object inline as {}.
  hints["zeta"] = nlohmann::json::parse(R"({"b": [1, -2, 2.5, true, null], "a": {}})");
  hints["alpha"] = "x";
  FigureNode figure{.src = "a.png", .width = "56%", .render_hints = hints, .node_id = "inj-figure-1"};
  EXPECT_EQ(serialize(Node{figure}), R"({
  "type": "figure",
  "src": "a.png",
  "width": "56%",
  "render_hints": {
    "alpha": "x",
    "zeta": {
      "a": {},
      "b": [
        1,
        -2,
        2.5,
        true,
        null
      ]
    }
  },
  "node_id": "inj-figure-1"
})");
}

TEST(JsonWriterTest, EveryNodeKindStartsWithItsTag) {
  // Each pair is a node and its full expected text. A ListItemNode serialized on its own gets a
  // "list_item" tag, unlike items inside a list. A CoverNode writes "fields" even when empty.
  const std::pair<Node, const char*> cases[] = {
      {ParagraphNode{"t", "p"}, "{\n  \"type\": \"paragraph\",\n  \"text\": \"t\",\n  \"node_id\": \"p\"\n}"},
      {OrderedListNode{{ListItemNode{"i", {}, "o-0"}}, "ol"},
       "{\n  \"type\": \"ordered_list\",\n  \"items\": [\n    {\n      \"text\": \"i\",\n"
       "      \"node_id\": \"o-0\"\n    }\n  ],\n  \"node_id\": \"ol\"\n}"},
      {ListItemNode{"i", {}, "li"},
       "{\n  \"type\": \"list_item\",\n  \"text\": \"i\",\n  \"node_id\": \"li\"\n}"},
      {CoverNode{"plain", {}, "c"},
       "{\n  \"type\": \"cover\",\n  \"layout\": \"plain\",\n  \"fields\": {},\n  \"node_id\": \"c\"\n}"},
      {CodeBlockNode{.language = "rust", .content = "fn\n", .caption = "c", .node_id = "k"},
       "{\n  \"type\": \"code_block\",\n  \"language\": \"rust\",\n  \"content\": \"fn\\n\",\n"
       "  \"caption\": \"c\",\n  \"node_id\": \"k\"\n}"},
      {AdmonitionNode{.level = "NOTE", .children = {ParagraphNode{"x", "p"}}, .node_id = "a"},
       "{\n  \"type\": \"admonition\",\n  \"level\": \"NOTE\",\n  \"children\": [\n    {\n"
       "      \"type\": \"paragraph\",\n      \"text\": \"x\",\n      \"node_id\": \"p\"\n    }\n"
       "  ],\n  \"node_id\": \"a\"\n}"},
  };
  for (const auto& [node, expected] : cases) EXPECT_EQ(serialize(node), expected);
}

TEST(JsonWriterTest, EscapesAreFoundAtEveryPositionOfLongTexts) {
  const std::pair<char, std::string> specials[] = {{'"', "\\\""},       {'\\', "\\\\"},     {'\n', "\\n"},
                                                   {'\b', "\\b"},       {'\f', "\\f"},      {'\r', "\\r"},
                                                   {'\x01', "\\u0001"}, {'\x1f', "\\u001f"}};
  for (const auto& [special, escaped] : specials) {
    // Putting the special byte at each offset 0 to 19 of a 20-byte run checks that no position in
    // the text is passed over by the escaping.
    for (std::size_t at = 0; at < 20; ++at) {
      std::string text(20, 'x');
      text[at] = special;
      // This tail must stay raw at every offset: é as two UTF-8 bytes, DEL, a space and a tilde.
      text += "\xC3\xA9\x7F ~";
      std::string expected = text;
      expected.replace(at, 1, escaped);
      EXPECT_EQ(serialize(Node{ParagraphNode{text, "p"}}),
                "{\n  \"type\": \"paragraph\",\n  \"text\": \"" + expected + "\",\n  \"node_id\": \"p\"\n}")
          << "special byte " << int(special) << " at " << at;
    }
  }
}

TEST(DocumentTest, CopyIsDeep) {
  const Document original = sample_document();
  // The copy must compare equal first. Clearing a nested section's children and changing a
  // metadata value in the copy must then leave the original's tree and serialization untouched.
  Document copy = original;
  EXPECT_EQ(copy, original);
  std::get<SectionNode>(copy.children[1]).children.clear();
  copy.metadata["Author"] = "Bob";
  EXPECT_NE(copy, original);
  EXPECT_EQ(std::get<SectionNode>(original.children[1]).children.size(), 2u);
  EXPECT_EQ(serialize(original), serialize(sample_document()));
}

}  // namespace
}  // namespace scriblon::ast
