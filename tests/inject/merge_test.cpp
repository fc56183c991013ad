/*
 * Drives merge_basic_ast_and_sidecar_yaml over one three-section base document and compares
 * results as id shapes, error chains and warning text. A table of cases pairs YAML with strict or
 * lenient mode and gives the expected outcome for each. Every case also checks that the base
 * document is left unchanged. Separate tests cover the stderr overload, the full report format,
 * the nesting depth limit, a fixture file compared as serialized JSON, and section lookup through
 * nested sections.
 */
#include "inject/merge.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ast/json_writer.h"
#include "document_builder.h"

namespace scriblon::inject {
namespace {

using namespace testing;

// Section 2.3. carries a trailing point and section 3 has no children. The cases use these to test
// how section numbers are matched and what happens with empty sections.
ast::Document base_document() {
  return document({section("1", {paragraph("p-1-0"), paragraph("p-1-1")}),
                   section("2.3.", {paragraph("p-2.3-0"), bullet_list("ul-2.3-0"), paragraph("p-2.3-1")}),
                   section("3")});
}

// Shape of the untouched base: sections joined by " | ". The empty third section leaves the string
// ending in "| ".
const std::string kBaseShape = "p-1-0 p-1-1 | p-2.3-0 ul-2.3-0 p-2.3-1 | ";

// Calls section_at for each top-level child, so the document may hold only sections.
std::string document_shape(const ast::Document& doc) {
  std::string out;
  for (std::size_t i = 0; i < doc.children.size(); ++i) {
    if (i > 0) out += " | ";
    out += shape(section_at(doc, i).children);
  }
  return out;
}

struct MergeCase {
  std::string name;
  std::string yaml;
  // When true, a missing section or unsupported type fails the merge; when false it becomes a WARN
  // line and the entry is skipped.
  bool strict;
  std::vector<std::string> error;  // the chain's messages; empty on success
  std::string shape;               // the sections' children on success
  // Everything written to the warnings stream, compared exactly; empty when none are expected.
  std::string warnings;
};

// Injected ids are inj-<type>-<index>, where index is the entry's place in its own list, so a
// skipped entry still uses up its number. Reclassify runs before injections whatever the YAML
// order. Unknown selector keys are listed sorted, so before_list and after_section are reported as
// after_section, before_list. Section lookup happens before the src check, so a figure without src
// is only an error when its section exists. The first failing entry stops the pass, even when
// lenient.
std::vector<MergeCase> merge_cases() {
  // The paragraph goes into section 1, while the figure at index 1 names section 9, which does not
  // exist.
  const std::string figure_in_9 =
      "  - {type: paragraph, text: t, target: {section: '1'}}\n"
      "  - {type: figure, src: x.png, target: {section: '9'}}\n";
  // Trace of "wrapped paragraphs": reclassify first makes section 1 inj-note-0[p-1-0] p-1-1.
  // before_paragraph 0 now counts p-1-1, because the wrapped p-1-0 no longer counts, so
  // inj-paragraph-0 goes before p-1-1. after_paragraph 0 counts inj-paragraph-0, because injected
  // paragraphs count, so inj-paragraph-1 follows it. after_note 0 puts inj-tip-2 right after the
  // note. In the trailing-points case, each prepend goes to the front, so b lands before a.
  return {
      {"render settings only", "render:\n  theme: dark\nmetadata:\n  a: b\n", true, {}, kBaseShape, ""},
      {"empty file", "", false, {}, kBaseShape, ""},
      {"reclassify applies before injections wherever it stands",
       "injections:\n  - {type: paragraph, text: t, target: {section: '1', after_block: 0}}\n"
       "reclassify:\n  - {type: note, target: {section: '1', start_block: 0, end_block: 1}}\n",
       true,
       {},
       "inj-note-0[p-1-0 p-1-1] inj-paragraph-0 | p-2.3-0 ul-2.3-0 p-2.3-1 | ",
       ""},
      {"missing section is an error when strict",
       "injections:\n" + figure_in_9,
       true,
       {"failed to apply injection #1 (figure)", "target section not found: 9"},
       "",
       ""},
      {"missing section is skipped when lenient",
       "injections:\n" + figure_in_9,
       false,
       {},
       "p-1-0 p-1-1 inj-paragraph-0 | p-2.3-0 ul-2.3-0 p-2.3-1 | ",
       "WARN: target section not found: 9\n"},
      {"skipped entries still count",
       "injections:\n  - {type: paragraph, text: t, target: {section: '9'}}\n"
       "  - {type: paragraph, text: t, target: {section: '3'}}\n",
       false,
       {},
       kBaseShape + "inj-paragraph-1",
       "WARN: target section not found: 9\n"},
      {"unknown target keys fail when strict",
       "injections:\n  - {type: note, target: {section: '1', before_list: 0, after_section: 1}}\n",
       true,
       {"failed to validate target keys for injection #0 (note)",
        "unsupported target selector key(s): after_section, before_list"},
       "",
       ""},
      {"unknown target keys are reported and the entry applied when lenient",
       "injections:\n  - {type: note, target: {section: '3', zz: 0, after_section: 1}}\n",
       false,
       {},
       kBaseShape + "inj-note-0",
       "WARN: unsupported target selector key(s): after_section, zz\n"},
      {"unknown target key and missing section give two warnings",
       "injections:\n  - {type: note, target: {section: '8', x: 0}}\n",
       false,
       {},
       kBaseShape,
       "WARN: unsupported target selector key(s): x\nWARN: target section not found: 8\n"},
      {"reclassify target keys have their own context",
       "reclassify:\n  - {type: note, target: {section: '1', x: 0}}\n",
       true,
       {"failed to validate target keys for reclassify #0 (note)", "unsupported target selector key(s): x"},
       "",
       ""},
      {"figure without src in a missing section is skipped",
       "injections:\n  - {type: figure, target: {section: '9'}}\n",
       false,
       {},
       kBaseShape,
       "WARN: target section not found: 9\n"},
      {"figure without src fails in lenient mode too",
       "injections:\n  - {type: figure, target: {section: '1'}}\n",
       false,
       {"failed to apply injection #0 (figure)", "figure injection requires src"},
       "",
       ""},
      {"capitalised reclassify type is unsupported",
       "reclassify:\n  - {type: Note, target: {section: '1', start_block: 0, end_block: 0}}\n",
       true,
       {"failed to apply reclassify #0 (Note)", "unsupported reclassify type: Note"},
       "",
       ""},
      {"capitalised reclassify type is skipped when lenient",
       "reclassify:\n  - {type: Note, target: {section: '1', start_block: 0, end_block: 0}}\n",
       false,
       {},
       kBaseShape,
       "WARN: unsupported reclassify type: Note\n"},
      {"unsupported injection type",
       "injections:\n  - {type: Note, target: {section: '1'}}\n",
       true,
       {"failed to apply injection #0 (Note)", "unsupported injection type: Note"},
       "",
       ""},
      {"unsupported injection type is skipped when lenient",
       "injections:\n  - {type: image, target: {section: '1'}}\n  - {type: note, target: {section: '1'}}\n",
       false,
       {},
       "p-1-0 p-1-1 inj-note-1 | p-2.3-0 ul-2.3-0 p-2.3-1 | ",
       "WARN: unsupported injection type: image\n"},
      {"reclassify without a complete range fails in both modes",
       "reclassify:\n  - {type: note, target: {section: '1', start_block: 0, end_node: 1, prepend: true}}\n",
       false,
       {"failed to apply reclassify #0 (note)",
        "reclassify admonition requires start/end block selectors (start_block/end_block, "
        "from_block/to_block, "
        "start_node/end_node, or from_node/to_node)"},
       "",
       ""},
      {"same index in both lists is reported per list",
       "reclassify:\n  - {type: note, target: {section: '1', start_block: 0, end_block: 0}}\n"
       "injections:\n  - {type: note, target: {section: '1', after_block: 7}}\n",
       true,
       {"failed to apply injection #0 (note)",
        "after_block=7 is out of range for section '1' with 2 child blocks"},
       "",
       ""},
      {"trailing points are ignored on both sides",
       "injections:\n  - {type: paragraph, text: a, target: {section: '2.3', prepend: true}}\n"
       "  - {type: paragraph, text: b, target: {section: '2.3..', prepend: true}}\n"
       "  - {type: paragraph, text: c, target: {section: '1.', prepend: true}}\n",
       true,
       {},
       "inj-paragraph-2 p-1-0 p-1-1 | inj-paragraph-1 inj-paragraph-0 p-2.3-0 ul-2.3-0 p-2.3-1 | ",
       ""},
      {"spaces are not ignored",
       "injections:\n  - {type: paragraph, text: a, target: {section: ' 2.3'}}\n",
       false,
       {},
       kBaseShape,
       "WARN: target section not found:  2.3\n"},
      {"missing ordinal appends when lenient",
       "injections:\n  - {type: note, target: {section: '2.3', after_paragraph: 5}}\n",
       false,
       {},
       "p-1-0 p-1-1 | p-2.3-0 ul-2.3-0 p-2.3-1 inj-note-0 | ",
       "WARN: target paragraph #5 not found in section 2.3.; appending\n"},
      {"empty section is tested before a reversed range",
       "reclassify:\n  - {type: tip, target: {section: '3', start_block: 2, end_block: 1}}\n",
       false,
       {},
       kBaseShape,
       "WARN: section 3 has no child blocks\n"},
      {"reversed range is an error when lenient",
       "reclassify:\n  - {type: tip, target: {section: '1', from_block: 1, to_block: 0}}\n",
       false,
       {"failed to apply reclassify #0 (tip)", "invalid admonition block range: start_block > end_block"},
       "",
       ""},
      {"range past the end is left alone when lenient",
       "reclassify:\n  - {type: tip, target: {section: '1', start_node: 1, end_node: 2}}\n",
       false,
       {},
       kBaseShape,
       "WARN: admonition block range [1..=2] exceeds section '1' child count 2\n"},
      {"the first failing entry ends the pass",
       "injections:\n  - {type: paragraph, text: a, target: {section: '1'}}\n"
       "  - {type: paragraph, target: {section: '1'}}\n"
       "  - {type: paragraph, text: c, target: {section: '9'}}\n",
       false,
       {"failed to apply injection #1 (paragraph)", "paragraph injection requires text"},
       "",
       ""},
      {"wrapped paragraphs stop counting and injected ones count",
       "reclassify:\n  - {type: note, target: {section: '1', start_block: 0, end_block: 0}}\n"
       "injections:\n  - {type: paragraph, text: a, target: {section: '1', before_paragraph: 0}}\n"
       "  - {type: paragraph, text: b, target: {section: '1', after_paragraph: 0}}\n"
       "  - {type: tip, target: {section: '1', after_note: 0}}\n",
       true,
       {},
       "inj-note-0[p-1-0] inj-tip-2 inj-paragraph-0 inj-paragraph-1 p-1-1 | p-2.3-0 ul-2.3-0 p-2.3-1 | ",
       ""},
      {"syntax errors are wrapped",
       "injections: [\n",
       true,
       {"failed to parse sidecar YAML",
        "did not find expected node content at line 2 column 1, while parsing a flow node at line 2 column "
        "1"},
       "",
       ""},
      {"reading errors are wrapped",
       "reclassify: {}\n",
       false,
       {"failed to extract injections from sidecar YAML", "invalid type: map, expected a sequence"},
       "",
       ""},
  };
}

TEST(MergeTest, StrictAndLenientOutcomes) {
  const ast::Document base = base_document();
  const std::string base_json = ast::serialize(base);
  // Each case gets a fresh warnings stream but the same base, so a case that changed the base
  // would fail its own check and every case after it.
  for (const auto& c : merge_cases()) {
    std::ostringstream warnings;
    auto merged = merge_basic_ast_and_sidecar_yaml(base, c.yaml, c.strict, warnings);
    if (c.error.empty()) {
      // On unexpected failure, the full report is printed to show which entry broke.
      ASSERT_TRUE(merged.has_value()) << c.name << ": " << merged.error().report();
      EXPECT_EQ(document_shape(*merged), c.shape) << c.name;
    } else {
      ASSERT_FALSE(merged.has_value()) << c.name;
      // messages() lists the chain from outer context to cause, as in each case's error field.
      EXPECT_EQ(merged.error().messages(), c.error) << c.name;
    }
    EXPECT_EQ(warnings.str(), c.warnings) << c.name;
    // Comparing the serialized base shows the merge worked on a copy.
    EXPECT_EQ(ast::serialize(base), base_json) << c.name << ": base changed";
  }
}

TEST(MergeTest, NoListsGiveAnEqualDocument) {
  const ast::Document base = base_document();
  // A YAML file holding only a comment has no lists, so the merged document must equal the base in
  // every field.
  auto merged = merge_basic_ast_and_sidecar_yaml(base, "# nothing\n", true);
  ASSERT_TRUE(merged.has_value());
  EXPECT_EQ(*merged, base);
}

TEST(MergeTest, ThreeArgumentFormWarnsOnStandardError) {
  ::testing::internal::CaptureStderr();
  // Called without a stream, the lenient skip of section 9 writes its WARN line to standard error.
  auto merged = merge_basic_ast_and_sidecar_yaml(
      base_document(), "injections:\n  - {type: figure, src: x, target: {section: '9'}}\n", false);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "WARN: target section not found: 9\n");
  EXPECT_TRUE(merged.has_value());
}

TEST(MergeTest, StrictReportNamesEntryAndCause) {
  // Entry #0 is applied, and the report names entry #1 with Caused by and the indented cause below
  // it.
  auto merged = merge_basic_ast_and_sidecar_yaml(base_document(),
                                                 "injections:\n  - {type: note, target: {section: '1'}}\n  - "
                                                 "{type: figure, src: x, target: {section: '9'}}\n",
                                                 true);
  ASSERT_FALSE(merged.has_value());
  EXPECT_EQ(merged.error().report(),
            "Error: failed to apply injection #1 (figure)\n\nCaused by:\n    target section not found: 9\n");
}

TEST(MergeTest, EndlessRewrappingIsRefusedInBothModes) {
  std::string yaml = "reclassify:\n";
  // Each entry wraps block 0 of section 1 again, nesting one level deeper. With 101 entries the
  // last would pass 100 levels and is refused, even when lenient.
  for (int i = 0; i < 101; ++i)
    yaml += "  - {type: note, target: {section: '1', start_block: 0, end_block: 0}}\n";
  for (const bool strict : {true, false}) {
    const auto merged = merge_basic_ast_and_sidecar_yaml(base_document(), yaml, strict);
    ASSERT_FALSE(merged.has_value());
    EXPECT_EQ(
        merged.error().messages().back(),
        "admonition block range [0..=0] of section '1' would nest admonitions more than 100 levels deep");
  }
  // A hundred levels are still a document.
  yaml.erase(yaml.rfind("  - "));
  // rfind finds the start of the last entry, and erasing from there leaves exactly 100 entries,
  // which must merge.
  EXPECT_TRUE(merge_basic_ast_and_sidecar_yaml(base_document(), yaml, true).has_value());
}

TEST(MergeTest, FixtureSidecarBuildsTheExpectedTree) {
  // The sidecar is read whole and merged strictly; no warnings are allowed.
  std::ifstream file(std::string(SCRIBLON_FIXTURES_DIR) + "/inject/full_sidecar.yaml");
  ASSERT_TRUE(file.good());
  std::stringstream text;
  text << file.rdbuf();
  std::ostringstream warnings;
  auto merged = merge_basic_ast_and_sidecar_yaml(base_document(), text.str(), true, warnings);
  ASSERT_TRUE(merged.has_value()) << merged.error().report();
  EXPECT_EQ(warnings.str(), "");
  std::ifstream expected_file(std::string(SCRIBLON_FIXTURES_DIR) + "/inject/full_sidecar.final.json");
  ASSERT_TRUE(expected_file.good());
  std::stringstream expected;
  expected << expected_file.rdbuf();
  // The whole serialized tree must match the stored JSON byte for byte.
  EXPECT_EQ(ast::serialize(*merged), expected.str());
}

TEST(MergeTest, SectionsNestedInSectionsAreSearchedDepthFirst) {
  ast::SectionNode inner = section("2.1", {paragraph("p-in")});
  ast::SectionNode outer = section("2", {std::move(inner)});
  // Section 2.1 sits inside section 2, ahead of the top-level 2.1., which also matches once
  // trailing points are ignored.
  ast::Document doc = document({section("1"), std::move(outer), section("2.1.")});
  std::ostringstream warnings;
  auto merged = merge_basic_ast_and_sidecar_yaml(
      doc, "injections:\n  - {type: paragraph, text: t, target: {section: '2.1'}}\n", true, warnings);
  ASSERT_TRUE(merged.has_value());
  // The paragraph lands in the first match found depth-first, the nested 2.1 inside section 2.
  const auto& nested = std::get<ast::SectionNode>(section_at(*merged, 1).children[0]);
  EXPECT_EQ(shape(nested.children), "p-in inj-paragraph-0");
  // Only the first match is changed, so the later 2.1. stays empty.
  EXPECT_TRUE(section_at(*merged, 2).children.empty());
}

}  // namespace
}  // namespace scriblon::inject
