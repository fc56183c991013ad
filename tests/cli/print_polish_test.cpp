/*
 * Tests polish_pdf_ready_html, which inserts a run of style elements before the last "</head>" of
 * a page, or appends them when there is none. It returns the page unchanged when the marker id
 * already appears anywhere in it. Polishing an empty string yields the inserted run alone, and the
 * helpers below split it. The first kBlockSize bytes are the fixed polish element, followed by two
 * print-only elements, one for the cover page and one for page fit.
 */
#include "cli/print_polish.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace scriblon::cli {
namespace {

// Exact byte length of the fixed element, including its leading newline; every split below depends
// on it, so any edit to that element's text must change this count.
constexpr std::size_t kBlockSize = 2940;

// Every style element, as one pass inserts them.
std::string polish_blocks() { return polish_pdf_ready_html(""); }

TEST(PrintPolish, BlockIsTheFixedStyleElement) {
  const std::string block = polish_blocks().substr(0, kBlockSize);
  EXPECT_EQ(
      block.rfind("\n<style id=\"scb-build-pdf-polish\">\n/* Build-pdf polish: target the actual PDF TOC "
                  "classes emitted by the renderer.\n   The older .toc-page/.table-of-contents selectors do "
                  "not catch this output. */\n@media print {\n  .scb-pdf-toc,\n  .scb-pdf-toc * {\n"
                  "    -webkit-print-color-adjust: exact;\n",
                  0),
      0u);
  // Each piece is searched for anywhere in the block, so only its presence is pinned, not its
  // position.
  for (const char* piece :
       {"\n\n  .scb-pdf-toc-link::after {\n    content: \"\";\n",
        "  }\n\n  .scb-pdf-toc-item.lvl-2 { margin-left: 8mm !important; }\n"
        "  .scb-pdf-toc-item.lvl-3 { margin-left: 16mm !important; }\n",
        "  .scb-pdf-toc-item.lvl-1:first-of-type { margin-top: 0 !important; }\n\n"
        "  .scb-content a,\n  .scb-content a:visited {\n",
        "  }\n}\n\n/* Cover polish: extend only the bottom black information panel.\n"
        "   Do not touch/replace the product image asset. */\n.scb-cover::after,\n.cover::after {\n"
        "  content: \"\";\n"}) {
    EXPECT_NE(block.find(piece), std::string::npos) << piece;
  }
  EXPECT_TRUE(block.ends_with("  line-height: 1.1;\n  z-index: 4;\n}\n</style>\n"));
  // No tabs and no spaces before a line end anywhere in the fixed element.
  EXPECT_EQ(block.find('\t'), std::string::npos);
  EXPECT_EQ(block.find(" \n"), std::string::npos);
}

// Two style elements follow the fixed block directly, the cover page rules
// and then the page fit rules, each in print only.
std::pair<std::string, std::string> added_elements() {
  const std::string blocks = polish_blocks();
  const std::string added = blocks.size() > kBlockSize ? blocks.substr(kBlockSize) : "";
  // "</style>\n" is 9 characters, so split lands just past the first element's closing tag and the
  // remainder is the page-fit element.
  const std::size_t split = added.find("</style>\n") + 9;
  return {added.substr(0, split), added.substr(split)};
}

void expect_print_only_element(const std::string& element, const std::string& id) {
  EXPECT_EQ(element.rfind("<style id=\"" + id + "\">\n@media print {\n", 0), 0u) << element;
  EXPECT_TRUE(element.ends_with("\n}\n</style>\n")) << element;
  // The only "</style>" sits in the last 9 characters, which shows the string holds exactly one
  // element.
  EXPECT_EQ(element.find("</style>"), element.size() - 9) << element;
  EXPECT_EQ(element.find('\t'), std::string::npos);
  EXPECT_EQ(element.find(" \n"), std::string::npos);
}

// The cover rules come after every project style sheet, so a project's own
// cover rules must still win: every selector starts with a zero-weight part.
TEST(PrintPolish, CoverPageRulesFollowInAStyleElementOfTheirOwn) {
  const std::string cover = added_elements().first;
  expect_print_only_element(cover, "scb-build-pdf-cover-page");
  for (const char* declaration :
       {"    position: relative;\n", "    min-height: 100vh;\n", "    break-after: page;\n"}) {
    EXPECT_NE(cover.find(declaration), std::string::npos) << declaration;
  }
  std::size_t rules = 0;
  const std::string opens_rule = " {\n";
  // Walks every " {\n" that opens a rule; the selector is the text from the start of that line up
  // to the brace.
  for (std::size_t brace = cover.find(opens_rule); brace != std::string::npos;
       brace = cover.find(opens_rule, brace + 1)) {
    const std::size_t line = cover.rfind('\n', brace) + 1;
    const std::string selector = cover.substr(line, brace - line);
    if (selector == "@media print") continue;
    // Each selector starts with two spaces of indent and then ":where(", whose contents add no
    // specificity.
    EXPECT_EQ(selector.rfind("  :where(", 0), 0u) << selector;
    ++rules;
  }
  EXPECT_EQ(rules, 7u);
}

TEST(PrintPolish, PageFitRulesFollowTheCoverPageRules) {
  expect_print_only_element(added_elements().second, "scb-build-pdf-page-fit");
}

TEST(PrintPolish, InsertsTheBlocksBeforeTheLastHeadEndOrAppends) {
  const std::string blocks = polish_blocks();
  struct Case {
    std::string page;
    std::string expected;
  };
  // Insertion goes before the last "</head>", even one inside body text. Without a head end, the
  // blocks are appended. The match is case-sensitive, so "</HEAD>" is not found and the blocks are
  // appended.
  const Case cases[] = {
      {"<html><head></head><body></body></html>", "<html><head>" + blocks + "</head><body></body></html>"},
      {"<head></head><p></head></p>", "<head></head><p>" + blocks + "</head></p>"},
      {"<html><body>no head end</body></html>", "<html><body>no head end</body></html>" + blocks},
      {"<HEAD></HEAD>", "<HEAD></HEAD>" + blocks},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(polish_pdf_ready_html(c.page), c.expected) << c.page;
  }
}

TEST(PrintPolish, PageWithTheMarkerAnywhereIsUnchanged) {
  // The marker appears only as body text, yet insertion is still skipped.
  const std::string marked = "<head></head><body>scb-build-pdf-polish</body>";
  EXPECT_EQ(polish_pdf_ready_html(marked), marked);
  const std::string once = polish_pdf_ready_html("<head></head>");
  // Polishing twice equals polishing once, because the first pass inserts the marker id.
  EXPECT_EQ(polish_pdf_ready_html(once), once);
}

}  // namespace
}  // namespace scriblon::cli
