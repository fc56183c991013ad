/*
 * Tests where insert_node puts a node for each target selector, and how
 * wrap_block_range_as_admonition wraps a run of child blocks. Each case builds a fresh section and
 * opens it with EditableSection. It runs the call with a ProblemReporter in strict or lenient
 * mode, closes the section, and compares the children's shape. In strict mode a selector problem
 * is returned as an error and the section is left unchanged; in lenient mode it becomes a WARN
 * line and the node is appended. The selector table also fixes precedence: prepend over
 * after_block, after_block over before_paragraph, and before_paragraph over after_note.
 */
#include "inject/placement.h"

#include <gtest/gtest.h>

#include <sstream>

#include "document_builder.h"
#include "inject/range_wrap.h"

namespace scriblon::inject {
namespace {

using namespace testing;

// A section with children: p0 ul0 p1 adm(note) ol0 adm(info) p2
ast::SectionNode sample_section() {
  return section("2.3.", {paragraph("p0"), bullet_list("ul0"), paragraph("p1"), admonition("n0", "Note"),
                          ordered_list("ol0"), admonition("i0", "info"), paragraph("p2")});
}

// One selector case. The inserted node is the paragraph X, and shape lists the children's ids
// afterwards.
struct PlacementCase {
  std::string name;
  TargetSpec target;
  std::string shape;    // children afterwards; "" when the insertion fails
  std::string message;  // the problem met, if any
};

// Every case targets section "2.3", and a captureless lambda sets the selector under test. This
// converts to the plain function pointer the parameter takes.
TargetSpec make_target(void (*set)(TargetSpec&)) {
  TargetSpec target;
  target.section = "2.3";
  set(target);
  return target;
}

// Indexes count from zero within their own kind. Paragraphs are p0 p1 p2, lists are ul0 and ol0
// whether bullet or ordered, and notes count only admonitions whose level reads as note, so i0 is
// skipped. after_block counts every child, so 6 is the last of seven and 7 is out of range.
// after_paragraph: 2 follows p2, the last child, which is the same as appending.
std::vector<PlacementCase> placement_cases() {
  return {
      {"none appends", make_target([](TargetSpec&) {}), "p0 ul0 p1 n0 ol0 i0 p2 X", ""},
      {"prepend", make_target([](TargetSpec& t) { t.prepend = true; }), "X p0 ul0 p1 n0 ol0 i0 p2", ""},
      {"prepend outranks after_block", make_target([](TargetSpec& t) {
         t.prepend = true;
         t.after_block = 3;
       }),
       "X p0 ul0 p1 n0 ol0 i0 p2", ""},
      {"after_block 0", make_target([](TargetSpec& t) { t.after_block = 0; }), "p0 X ul0 p1 n0 ol0 i0 p2",
       ""},
      {"after_block last", make_target([](TargetSpec& t) { t.after_block = 6; }), "p0 ul0 p1 n0 ol0 i0 p2 X",
       ""},
      {"after_block out of range", make_target([](TargetSpec& t) { t.after_block = 7; }), "",
       "after_block=7 is out of range for section '2.3.' with 7 child blocks"},
      {"after_block outranks before_paragraph", make_target([](TargetSpec& t) {
         // On its own, before_paragraph: 0 would put X first; X lands after ul0, so after_block
         // won.
         t.after_block = 1;
         t.before_paragraph = 0;
       }),
       "p0 ul0 X p1 n0 ol0 i0 p2", ""},
      {"before_paragraph 1", make_target([](TargetSpec& t) { t.before_paragraph = 1; }),
       "p0 ul0 X p1 n0 ol0 i0 p2", ""},
      {"before_paragraph missing", make_target([](TargetSpec& t) { t.before_paragraph = 3; }), "",
       "target paragraph #3 not found in section 2.3."},
      {"after_paragraph 2", make_target([](TargetSpec& t) { t.after_paragraph = 2; }),
       "p0 ul0 p1 n0 ol0 i0 p2 X", ""},
      {"after_paragraph missing", make_target([](TargetSpec& t) { t.after_paragraph = 9; }), "",
       "target paragraph #9 not found in section 2.3."},
      {"after_list counts both kinds", make_target([](TargetSpec& t) { t.after_list = 1; }),
       "p0 ul0 p1 n0 ol0 X i0 p2", ""},
      {"after_list missing", make_target([](TargetSpec& t) { t.after_list = 2; }), "",
       "target list #2 not found in section 2.3."},
      {"after_note matches any case", make_target([](TargetSpec& t) { t.after_note = 0; }),
       "p0 ul0 p1 n0 X ol0 i0 p2", ""},
      {"after_note skips other levels", make_target([](TargetSpec& t) { t.after_note = 1; }), "",
       "target note admonition #1 not found in section 2.3."},
      {"before_paragraph outranks after_note", make_target([](TargetSpec& t) {
         // On its own, after_note: 0 would put X after n0; X lands first, so before_paragraph won.
         t.after_note = 0;
         t.before_paragraph = 0;
       }),
       "X p0 ul0 p1 n0 ol0 i0 p2", ""},
  };
}

// Strict mode. A success must match its shape; a failure must return the exact message and leave
// the children as sample_section builds them. Neither kind may write a warning.
TEST(PlacementTest, SelectorsPlaceTheNodeStrictly) {
  for (const auto& c : placement_cases()) {
    ast::SectionNode s = sample_section();
    std::ostringstream warnings;
    EditableSection editable(s);
    auto placed = insert_node(editable, paragraph("X"), c.target, ProblemReporter(true, warnings));
    editable.close();
    if (c.message.empty()) {
      ASSERT_TRUE(placed.has_value()) << c.name << ": " << placed.error().message();
      EXPECT_EQ(shape(s.children), c.shape) << c.name;
    } else {
      ASSERT_FALSE(placed.has_value()) << c.name;
      EXPECT_EQ(placed.error().message(), c.message) << c.name;
      // Compared against a freshly built section, since s itself is the one under test.
      EXPECT_EQ(shape(s.children), shape(sample_section().children)) << c.name << ": section changed";
    }
    EXPECT_EQ(warnings.str(), "") << c.name;
  }
}

// Only the failing cases are rerun. In lenient mode each one succeeds by appending X at the end,
// and writes its message once as a "WARN: ...; appending" line.
TEST(PlacementTest, LenientModeWarnsAndAppends) {
  for (const auto& c : placement_cases()) {
    if (c.message.empty()) continue;
    ast::SectionNode s = sample_section();
    std::ostringstream warnings;
    EditableSection editable(s);
    auto placed = insert_node(editable, paragraph("X"), c.target, ProblemReporter(false, warnings));
    editable.close();
    ASSERT_TRUE(placed.has_value()) << c.name;
    EXPECT_EQ(shape(s.children), "p0 ul0 p1 n0 ol0 i0 p2 X") << c.name;
    EXPECT_EQ(warnings.str(), "WARN: " + c.message + "; appending\n") << c.name;
  }
}

// error_when_lenient marks a problem that is still returned as an error in lenient mode. Other
// problems then become a warning line, and the section is left unchanged.
struct WrapCase {
  std::string name;
  std::vector<ast::Node> children;
  std::size_t start;
  std::size_t end;
  std::string shape;
  std::string message;
  bool error_when_lenient;
};

TEST(RangeWrapTest, WrapsOrReportsInOrderOfChecks) {
  const auto three = [] { return std::vector<ast::Node>{paragraph("a"), bullet_list("b"), paragraph("c")}; };
  // start and end are inclusive child indexes, and the wrapper's id carries the index 4 passed to
  // the call. An empty section is reported before a reversed range, so start 3 and end 1 on no
  // children still give the empty-section message.
  const WrapCase cases[] = {
      {"single block", three(), 1, 1, "a inj-note-4[b] c", "", false},
      {"every block", three(), 0, 2, "inj-note-4[a b c]", "", false},
      {"head", three(), 0, 1, "inj-note-4[a b] c", "", false},
      {"empty section", {}, 0, 0, "", "section 2.3. has no child blocks", false},
      {"empty section tested before reversed range", {}, 3, 1, "", "section 2.3. has no child blocks", false},
      {"reversed", three(), 2, 1, "a b c", "invalid admonition block range: start_block > end_block", true},
      {"past the end", three(), 1, 3, "a b c",
       "admonition block range [1..=3] exceeds section '2.3.' child count 3", false},
  };
  InjectionSpec entry;
  entry.type = "note";
  // Every case runs once strict and once lenient, with the same expected message.
  for (bool strict : {true, false}) {
    for (const auto& c : cases) {
      ast::SectionNode s = section("2.3.", c.children);
      std::ostringstream warnings;
      EditableSection editable(s);
      auto wrapped = wrap_block_range_as_admonition(editable, entry, 4, c.start, c.end,
                                                    ProblemReporter(strict, warnings));
      editable.close();
      if (c.message.empty()) {
        ASSERT_TRUE(wrapped.has_value()) << c.name;
        EXPECT_EQ(warnings.str(), "");
      } else if (strict || c.error_when_lenient) {
        ASSERT_FALSE(wrapped.has_value()) << c.name;
        EXPECT_EQ(wrapped.error().message(), c.message) << c.name;
        EXPECT_EQ(warnings.str(), "");
      } else {
        ASSERT_TRUE(wrapped.has_value()) << c.name;
        EXPECT_EQ(warnings.str(), "WARN: " + c.message + "\n") << c.name;
      }
      // Whenever a message is expected, whether returned or warned, the children must stay as
      // given.
      EXPECT_EQ(shape(s.children), c.message.empty() ? c.shape : shape(c.children)) << c.name;
    }
  }
}

// The level comes from the type in upper case unless level is set, and then it is kept as written.
// The id is id if set, else "inj-<type>-<index>". The hints come from render_hints, with title
// overriding any title key.
TEST(RangeWrapTest, AdmonitionTakesLevelHintsAndIdFromTheEntry) {
  auto yaml = parse_yaml("{title: A, keep: [2, {z: 1, a: 0}]}");
  ASSERT_TRUE(yaml.has_value());
  InjectionSpec entry;
  entry.type = "warning";
  entry.text = "ignored";
  entry.render_hints = *yaml;
  entry.title = "B";
  ast::SectionNode s = section("1", {paragraph("a"), paragraph("b")});
  std::ostringstream warnings;
  EditableSection editable(s);
  // Wrapping child 0 alone puts one admonition at the front, holding paragraph "a".
  ASSERT_TRUE(wrap_block_range_as_admonition(editable, entry, 0, 0, 0, ProblemReporter(true, warnings)));
  editable.close();
  const auto& adm = std::get<ast::AdmonitionNode>(s.children[0]);
  EXPECT_EQ(adm.level, "WARNING");
  EXPECT_EQ(adm.node_id, "inj-warning-0");
  ASSERT_EQ(adm.children.size(), 1u);  // no text paragraph is added
  ASSERT_TRUE(adm.render_hints.has_value());
  EXPECT_EQ(adm.render_hints->at("title"), "B");
  // Nested hint mappings come out with sorted keys, and sequences keep their order.
  EXPECT_EQ(adm.render_hints->at("keep").dump(), R"([2,{"a":0,"z":1}])");

  entry.level = "custom";
  entry.id = "mine";
  entry.title.reset();
  // An empty mapping with no title leaves no hints at all.
  entry.render_hints = *parse_yaml("{}");
  // The same section is opened again. The first wrapper is child 0, so child 1 is paragraph "b".
  EditableSection reopened(s);
  ASSERT_TRUE(wrap_block_range_as_admonition(reopened, entry, 0, 1, 1, ProblemReporter(true, warnings)));
  reopened.close();
  const auto& second = std::get<ast::AdmonitionNode>(s.children[1]);
  EXPECT_EQ(second.level, "custom");
  EXPECT_EQ(second.node_id, "mine");
  EXPECT_FALSE(second.render_hints.has_value());
}

}  // namespace
}  // namespace scriblon::inject
