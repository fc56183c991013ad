/*
 * Tests how a parsed YAML sidecar becomes a SidecarRoot holding its injection and reclassify
 * lists. read parses the text and passes the tree to extract_sidecar_root. Each case then checks
 * the error message, the number of entries found, or the fields of one InjectionSpec and its
 * TargetSpec. Error texts use fixed forms such as "invalid type: <found>, expected <wanted>",
 * "missing field" and "duplicate field". The last test checks which range selector pair
 * TargetSpec::range_pair picks.
 */
#include "inject/sidecar_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace scriblon::inject {
namespace {

// A parse failure is passed through as the result, so a test sees the same error type whichever
// step failed.
support::Result<SidecarRoot> read(const std::string& text) {
  auto yaml = parse_yaml(text);
  EXPECT_TRUE(yaml.has_value()) << text;
  if (!yaml) return std::unexpected(yaml.error());
  return extract_sidecar_root(*yaml);
}

// One injection entry whose target mapping holds `target_body`.
std::string entry_with_target(const std::string& target_body) {
  // Puts target_body into the flow mapping of a single note entry.
  return "injections:\n  - type: note\n    target: {" + target_body + "}\n";
}

struct MessageCase {
  std::string text;
  std::string message;
};

TEST(SidecarEntriesTest, ReadingFailuresHaveTheLibraryMessages) {
  // A null item or an item without type reports the missing type; type is checked before target,
  // and target before section. Floats are echoed with at least one decimal digit, so "2." shows as
  // 2.0 and 1e20 is written out in full. Booleans accept only true or false, so yes is a string.
  // Counts refuse negatives, floats and strings. An integer key is refused as a field identifier,
  // and a tagged repeat of a key still counts as a duplicate field.
  const MessageCase cases[] = {
      {"injections: {a: 1}\n", "invalid type: map, expected a sequence"},
      {"injections: 5\n", "invalid type: integer `5`, expected a sequence"},
      {"injections:\n  -\n", "missing field `type`"},
      {"injections:\n  - text: hi\n", "missing field `type`"},
      {"injections:\n  - type: note\n", "missing field `target`"},
      {"injections:\n  - target: {section: '1'}\n", "missing field `type`"},
      {"injections:\n  - type: note\n    target:\n", "missing field `section`"},
      {"injections:\n  - 5\n", "invalid type: integer `5`, expected struct InjectionSpec"},
      {"injections:\n  - type: note\n    target: [1]\n",
       "invalid type: sequence, expected struct TargetSpec"},
      {"injections:\n  - type: ~\n    target: {section: '1'}\n",
       "invalid type: unit value, expected a string"},
      {"injections:\n  - type: [a]\n    target: {section: '1'}\n",
       "invalid type: sequence, expected a string"},
      {entry_with_target("section: 2.3"), "invalid type: floating point `2.3`, expected a string"},
      {entry_with_target("section: 2."), "invalid type: floating point `2.0`, expected a string"},
      {entry_with_target("section: 1e20"),
       "invalid type: floating point `100000000000000000000.0`, expected a string"},
      {entry_with_target("section: 0.0001"), "invalid type: floating point `0.0001`, expected a string"},
      {entry_with_target("section: .inf"), "invalid type: floating point `inf`, expected a string"},
      {entry_with_target("section: 2"), "invalid type: integer `2`, expected a string"},
      {entry_with_target("section: true"), "invalid type: boolean `true`, expected a string"},
      {entry_with_target("section: '1', prepend: ~"), "invalid type: unit value, expected a boolean"},
      {entry_with_target("section: '1', prepend: yes"), "invalid type: string \"yes\", expected a boolean"},
      {entry_with_target("section: '1', prepend: 1"), "invalid type: integer `1`, expected a boolean"},
      {entry_with_target("section: '1', after_paragraph: -1"), "invalid value: integer `-1`, expected usize"},
      {entry_with_target("section: '1', after_paragraph: 1.0"),
       "invalid type: floating point `1.0`, expected usize"},
      {entry_with_target("section: '1', after_paragraph: '1'"), "invalid type: string \"1\", expected usize"},
      {entry_with_target("section: '1', after_block: {}"), "invalid type: map, expected usize"},
      {"injections:\n  - type: figure\n    width: 50\n    target: {section: '1'}\n",
       "invalid type: integer `50`, expected a string"},
      {"injections:\n  - type: note\n    1: x\n    target: {section: '1'}\n",
       "invalid type: integer `1`, expected field identifier"},
      {"injections:\n  - type: note\n    target: {section: '1', 2: x}\n",
       "invalid type: integer `2`, expected field identifier"},
      {"injections:\n  - type: note\n    !t type: tip\n    target: {section: '1'}\n",
       "duplicate field `type`"},
      {entry_with_target("section: '1', !t section: '2'"), "duplicate field `section`"},
      {"injections:\n  - type: table\n    headers: a\n    target: {section: '1'}\n",
       "invalid type: string \"a\", expected a sequence"},
      {"injections:\n  - type: table\n    headers: [a, ~]\n    target: {section: '1'}\n",
       "invalid type: unit value, expected a string"},
      {"injections:\n  - type: table\n    rows: [[a], b]\n    target: {section: '1'}\n",
       "invalid type: string \"b\", expected a sequence"},
      {"injections:\n  - type: note\n    title: 3\n    target: {section: '1'}\n",
       "invalid type: integer `3`, expected a string"},
      {"injections:\n  - type: note\n    caption: \"a\\tb\\\"c\\\\\\x01\\x7f\"\n    target: {section: '1', "
       "prepend: \"a\\tb\\\"c\\\\\\x01\\x7f\"}\n",
       "invalid type: string \"a\\tb\\\"c\\\\\\u{1}\\u{7f}\", expected a boolean"},
      // The injections list fails first, so the reclassify list is never read.
      {"reclassify: 1\ninjections: 2\n", "invalid type: integer `2`, expected a sequence"},
  };
  for (const auto& c : cases) {
    auto root = read(c.text);
    ASSERT_FALSE(root.has_value()) << c.text;
    EXPECT_EQ(root.error().message(), c.message) << c.text;
    // Each failure is one message with no wrapped causes.
    EXPECT_TRUE(root.error().causes().empty());
  }
}

TEST(SidecarEntriesTest, ListsAreFoundAtTheTopLevelOrUnderStructure) {
  struct ListCase {
    std::string text;
    std::size_t injections;
    std::size_t reclassify;
  };
  const std::string entry = "  - {type: note, target: {section: '1'}}\n";
  // Anything that is not a mapping, at the root or under structure, gives empty lists without an
  // error. Each list is looked up on its own. A top-level key takes the list even when it is null,
  // which is why the third case loses its structure entry. Otherwise the list under structure is
  // used, and null there means empty.
  const ListCase cases[] = {
      {"render:\n  theme: x\nmetadata:\n  a: b\n", 0, 0},
      {"", 0, 0},
      {"# only a comment\n", 0, 0},
      {"just a scalar\n", 0, 0},
      {"- a\n- b\n", 0, 0},
      {"injections:\n" + entry + entry, 2, 0},
      {"injections:\nstructure:\n  injections:\n" + entry, 0, 0},
      {"reclassify:\n" + entry + "structure:\n  injections:\n" + entry + entry, 2, 1},
      {"structure: scalar\n", 0, 0},
      {"structure: [1]\n", 0, 0},
      {"structure:\n  reclassify:\n" + entry + "  injections: ~\n", 0, 1},
  };
  for (const auto& c : cases) {
    auto root = read(c.text);
    ASSERT_TRUE(root.has_value()) << c.text << ": " << root.error().message();
    EXPECT_EQ(root->injections.size(), c.injections) << c.text;
    EXPECT_EQ(root->reclassify.size(), c.reclassify) << c.text;
  }
}

// Every field is filled in. The misspelled key captoin is dropped without an error, while unknown
// keys inside target are kept in extra.
TEST(SidecarEntriesTest, ReadsEveryFieldOfAnEntry) {
  auto root = read(R"(injections:
  - id: fig-1
    type: figure
    level: info
    title: T
    text: ""
    src: a.png
    alt: A
    caption: C
    width: "56%"
    alignment: center
    language: rust
    code: c
    content: |
      x
    headers: [h1, h2]
    rows: [[a, b], ~]
    csv: "a  b"
    data_source: d
    columns: [c1]
    render_hints: !hint {b: 1, a: [2]}
    captoin: ignored silently
    target:
      section: "2.3"
      prepend: True
      before_paragraph: 1
      after_paragraph: 2
      after_list: 3
      after_note: 4
      start_block: 5
      end_block: 6
      from_block: 7
      to_block: 8
      start_node: 9
      end_node: 10
      from_node: 11
      to_node: 12
      after_block: 0x0D
      zeta: 1
      after_section: {x: y}
      <<: merge
)");
  ASSERT_TRUE(root.has_value()) << root.error().message();
  ASSERT_EQ(root->injections.size(), 1u);
  const InjectionSpec& e = root->injections[0];
  EXPECT_EQ(e.id, "fig-1");
  EXPECT_EQ(e.type, "figure");
  EXPECT_EQ(e.level, "info");
  EXPECT_EQ(e.title, "T");
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.src, "a.png");
  EXPECT_EQ(e.alt, "A");
  EXPECT_EQ(e.caption, "C");
  EXPECT_EQ(e.width, "56%");
  EXPECT_EQ(e.alignment, "center");
  EXPECT_EQ(e.language, "rust");
  EXPECT_EQ(e.code, "c");
  // The block scalar keeps its trailing newline.
  EXPECT_EQ(e.content, "x\n");
  EXPECT_EQ(e.headers, (std::vector<std::string>{"h1", "h2"}));
  // A null row reads as an empty row.
  EXPECT_EQ(e.rows, (std::vector<std::vector<std::string>>{{"a", "b"}, {}}));
  EXPECT_EQ(e.csv, "a  b");
  EXPECT_EQ(e.data_source, "d");
  EXPECT_EQ(e.columns, (std::vector<std::string>{"c1"}));
  ASSERT_TRUE(e.render_hints.has_value());
  // The tag on render_hints stays on the stored YAML value.
  EXPECT_EQ(e.render_hints->tag, "!hint");
  const TargetSpec& t = e.target;
  EXPECT_EQ(t.section, "2.3");
  EXPECT_TRUE(t.prepend);
  // The selectors were given 1 to 12 in this order, and after_block as 0x0D, which must read as
  // 13.
  const std::optional<std::size_t> counts[] = {
      t.before_paragraph, t.after_paragraph, t.after_list, t.after_note, t.start_block,
      t.end_block,        t.from_block,      t.to_block,   t.start_node, t.end_node,
      t.from_node,        t.to_node,         t.after_block};
  for (std::size_t i = 0; i < std::size(counts); ++i) EXPECT_EQ(counts[i], i + 1);
  std::vector<std::string> extra_keys;
  for (const auto& [key, value] : t.extra) extra_keys.push_back(key);
  // extra holds target's unknown keys in sorted order whatever their values, and the merge key <<
  // is taken as a plain key.
  EXPECT_EQ(extra_keys, (std::vector<std::string>{"<<", "after_section", "zeta"}));
}

// A null counts as absent for optional fields and counts, prepend defaults to false, and extra
// stays empty.
TEST(SidecarEntriesTest, NullsMeanAbsentAndDefaultsApply) {
  auto root = read(
      "injections:\n  - type: note\n    render_hints: ~\n    caption: ~\n"
      "    target: {section: \"1\", after_paragraph: ~}\n");
  ASSERT_TRUE(root.has_value()) << root.error().message();
  const InjectionSpec& e = root->injections[0];
  EXPECT_FALSE(e.render_hints.has_value());
  EXPECT_FALSE(e.caption.has_value());
  EXPECT_FALSE(e.target.prepend);
  EXPECT_FALSE(e.target.after_paragraph.has_value());
  EXPECT_TRUE(e.target.extra.empty());
}

// Priority is start_block/end_block, then from_block/to_block, then start_node/end_node, then
// from_node/to_node. A pair counts only when both halves are set.
TEST(SidecarEntriesTest, RangePairsFollowTheirPriority) {
  TargetSpec target;
  EXPECT_FALSE(target.range_pair());
  target.start_block = 1;
  target.end_node = 3;
  // start_block and end_node come from different pairs, so neither pair is complete.
  EXPECT_FALSE(target.range_pair());
  target.from_node = 5;
  target.to_node = 6;
  EXPECT_EQ(target.range_pair(), (std::pair<std::size_t, std::size_t>{5, 6}));
  target.start_node = 2;
  // start_node completes the start_node/end_node pair, which outranks from_node/to_node.
  EXPECT_EQ(target.range_pair(), (std::pair<std::size_t, std::size_t>{2, 3}));
  target.from_block = 7;
  target.to_block = 8;
  EXPECT_EQ(target.range_pair(), (std::pair<std::size_t, std::size_t>{7, 8}));
  target.end_block = 4;
  // end_block completes the top-priority pair, which wins over all the others.
  EXPECT_EQ(target.range_pair(), (std::pair<std::size_t, std::size_t>{1, 4}));
}

}  // namespace
}  // namespace scriblon::inject
