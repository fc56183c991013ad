/*
 * Renders whole HTML pages through each entry point and compares them with fixture files or with
 * each other. Projects come from an in-memory resolver or from a real temporary directory. Every
 * render takes a FillBudget that caps how far placeholder expansion may grow the page. The tests
 * show that files read widen this cap and that the cap sits exactly at the page's needed size.
 */
#include "render/render_html.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "in_memory_asset_resolver.h"
#include "render/asset_resolver.h"
#include "support/file_io.h"

namespace scriblon::render {
namespace {

using testing::InMemoryAssetResolver;

// Far more than any page of these tests fills.
const FillBudget kBudget = FillBudget::for_input(0);

// Covers every node kind: two section levels, a nested bullet list, an ordered list, an admonition
// titled through its render hints, a figure, a code block and a table. The "<new>" and the line
// break test escaping. The figure's path matches a file in field_guide_project.
ast::Document field_guide() {
  ast::Document document;
  document.title = "Field Guide";
  document.subtitle = "For <new> staff";
  document.description = "Line one\nLine two";
  document.metadata = {{"Author", "Ada"}, {"Version", "1.2"}};
  document.cover = ast::DocumentCover{.title = "Field Guide",
                                      .subtitle = "For <new> staff",
                                      .description = "Line one\nLine two",
                                      .metadata = document.metadata};

  ast::SectionNode start{.number = "1", .title = "Start", .level = 1, .node_id = "sec-1"};
  start.children.push_back(
      ast::ParagraphNode{.text = "Welcome.\nSee example.org for more.", .node_id = "p-1-0"});
  start.children.push_back(ast::BulletListNode{
      .items = {{.text = "Parent", .children = {{.text = "Child", .node_id = "li-c"}}, .node_id = "li-p"},
                {.text = "Other", .node_id = "li-o"}},
      .node_id = "ul-1-1"});

  ast::SectionNode details{.number = "1.1", .title = "Details", .level = 2, .node_id = "sec-1.1"};
  details.children.push_back(
      ast::OrderedListNode{.items = {{.text = "One", .node_id = "li-1"}, {.text = "Two", .node_id = "li-2"}},
                           .node_id = "ol-1.1-0"});
  ast::AdmonitionNode note{.level = "Note", .node_id = "inj-admonition-0"};
  note.render_hints = ast::NodeRenderHints{{"title", "Heads up"}};
  note.children.push_back(ast::ParagraphNode{.text = "Mind the gap.", .node_id = "p-n"});
  details.children.push_back(note);

  ast::SectionNode reference{.number = "2", .title = "Reference", .level = 1, .node_id = "sec-2"};
  reference.children.push_back(ast::FigureNode{
      .src = "SIDECAR/assets/dot.png", .alt = "Dot", .caption = "A dot", .node_id = "inj-figure-1"});
  reference.children.push_back(
      ast::CodeBlockNode{.language = "sh", .content = "echo \"hi\" && exit", .node_id = "inj-code_block-2"});
  reference.children.push_back(ast::TableNode{.data_source = "A  1\nB  2",
                                              .caption = "Pairs",
                                              .columns = std::vector<std::string>{"Key", "Value"},
                                              .node_id = "inj-table-3"});

  document.children = {start, details, reference};
  return document;
}

// A project without SIDECAR file and without templates: the built-in
// templates and the default paths, of which only some files exist.
InMemoryAssetResolver field_guide_project() {
  InMemoryAssetResolver resolver;
  resolver.add("SIDECAR/css/reset.css", "body { margin: 0; }")
      .add("SIDECAR/css/print.css", "@page { size: A4; }")
      .add("SIDECAR/assets/dot.png", "PNG");
  return resolver;
}

std::string expected_page(const std::string& name) {
  // A missing fixture records a failure and yields "", so the comparison that follows also fails
  // without stopping the test.
  const auto page = support::read_file_text(std::string(SCRIBLON_FIXTURES_DIR) + "/render/pages/" + name);
  EXPECT_TRUE(page.has_value()) << name;
  return page.value_or("");
}

TEST(RenderHtml, WholeScreenPageFromBuiltinTemplates) {
  EXPECT_EQ(
      render_html_with_resolver_profile(field_guide(), field_guide_project(), RenderProfile::Screen, kBudget)
          .value(),
      expected_page("field_guide.screen.html"));
}

TEST(RenderHtml, WholePrintPageFromBuiltinTemplates) {
  EXPECT_EQ(
      render_html_with_resolver_profile(field_guide(), field_guide_project(), RenderProfile::Pdf, kBudget)
          .value(),
      expected_page("field_guide.print.html"));
}

const ast::Document kMinimalDocument{.title = "T"};

// With no SIDECAR file, the default print style sheet path is read and inlined.
TEST(RenderHtml, SidecarFileDecidesOnThePrintStyleSheet) {
  InMemoryAssetResolver without_sidecar;
  without_sidecar.add("SIDECAR/css/print.css", "PRINT-CSS");
  EXPECT_NE(render_html_with_resolver_profile(kMinimalDocument, without_sidecar, RenderProfile::Pdf, kBudget)
                .value()
                .find("<style>\nPRINT-CSS\n</style>"),
            std::string::npos);

  // A SIDECAR file that names no print style sheet leaves it out.
  InMemoryAssetResolver with_sidecar;
  with_sidecar.add("SIDECAR/css/print.css", "PRINT-CSS")
      .add("SIDECAR/sidecar.yaml", "render:\n  pdf:\n    breaks:\n      before_section_level: 1\n");
  const std::string page =
      render_html_with_resolver_profile(kMinimalDocument, with_sidecar, RenderProfile::Pdf, kBudget).value();
  EXPECT_EQ(page.find("PRINT-CSS"), std::string::npos);
  // The minimal document has no sections, so the break setting adds no rule.
  EXPECT_EQ(page.find("break-before"), std::string::npos);
}

TEST(RenderHtml, SidecarFileThatIsNotUtf8CountsAsMissing) {
  InMemoryAssetResolver resolver;
  resolver.add("SIDECAR/css/print.css", "PRINT-CSS")
      .add("SIDECAR/sidecar.yaml", "render:\n  css:\n    print: \xFF.css\n");
  EXPECT_NE(render_html_with_resolver_profile(kMinimalDocument, resolver, RenderProfile::Pdf, kBudget)
                .value()
                .find("PRINT-CSS"),
            std::string::npos);
}

// The base template comes from the path that the SIDECAR file names, while the header template
// comes from the default templates directory; {HEADER} takes the rendered header and {HEADER_LEFT}
// the configured "Hi".
TEST(RenderHtml, SidecarSettingsAndTemplatesAreRead) {
  InMemoryAssetResolver resolver;
  resolver
      .add("SIDECAR/sidecar.yaml",
           "render:\n  templates:\n    base: \"mine.html\"\n  header:\n    left: Hi\n")
      .add("mine.html", "{TITLE}|{HEADER}")
      .add("SIDECAR/templates/header.html", "[{HEADER_LEFT}]");
  EXPECT_EQ(
      render_html_with_resolver_profile(kMinimalDocument, resolver, RenderProfile::Screen, kBudget).value(),
      "T|[Hi]");
}

// Even with a custom base template present, the fallback reads no style sheets and adds no script.
// It still renders the screen profile and inlines the figure file's bytes as a base64 data URI.
TEST(RenderHtml, FallbackPageUsesBuiltinTemplatesAndNoPaths) {
  InMemoryAssetResolver resolver = field_guide_project();
  resolver.add("SIDECAR/templates/base.html", "custom");
  const std::string page = render_html_fallback_embedded(field_guide(), resolver, kBudget).value();
  EXPECT_TRUE(page.starts_with("<!doctype html>\n"));
  EXPECT_EQ(page.find("<style>"), std::string::npos);
  EXPECT_NE(page.find("scb-doc-intro"), std::string::npos);  // screen profile
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("data:image/png;base64,UE5H"), std::string::npos);
}

// Pages whose filling grows faster than their document: section titles that
// the outline's copies fill with the whole content, and a paragraph that the
// page fills with the print cover and contents.
struct GrowingPage {
  std::string name;
  ast::Document document;
  RenderProfile profile;
};

// Titles: four sections whose titles contain {CONTENT}, rendered for the screen. Covers: a
// paragraph with three {COVER} tokens and four sections, rendered for print.
std::vector<GrowingPage> growing_pages() {
  ast::Document titles{.title = "T"};
  ast::Document covers{.title = "T"};
  covers.children.push_back(ast::ParagraphNode{.text = "{COVER}{COVER}{COVER}", .node_id = "p"});
  for (int k = 1; k <= 4; ++k) {
    const std::string number = std::to_string(k);
    ast::SectionNode section{.number = number, .title = "T{CONTENT}", .level = 1, .node_id = "s" + number};
    section.children.push_back(ast::ParagraphNode{.text = "text " + number, .node_id = "p" + number});
    titles.children.push_back(section);
    covers.children.push_back(
        ast::SectionNode{.number = number, .title = "S", .level = 1, .node_id = "s" + number});
  }
  return {{"section titles", titles, RenderProfile::Screen}, {"cover paragraph", covers, RenderProfile::Pdf}};
}

support::Result<std::string> render_within(const GrowingPage& page, std::size_t limit) {
  // The resolver is empty, so no file read widens the budget and the limit alone decides.
  return render_html_with_resolver_profile(page.document, InMemoryAssetResolver(), page.profile,
                                           FillBudget(limit));
}

// The page needs exactly its budget: with one byte less the rendering stops
// with the error, with the budget it gives the same page as without a cap.
TEST(RenderHtml, PageJustWithinTheBudgetIsTheWholePage) {
  for (const GrowingPage& page : growing_pages()) {
    const std::string whole = render_within(page, std::numeric_limits<std::size_t>::max()).value();
    // Binary search for the smallest limit that renders. Every limit below low fails and high
    // succeeds; the start value, 64 times the uncapped page size, assumes that much is enough.
    std::size_t low = 0;
    std::size_t high = whole.size() * 64;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (render_within(page, middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    // A low of zero would make low - 1 wrap around, so the test stops there.
    ASSERT_GT(low, 0u) << page.name;
    EXPECT_EQ(render_within(page, low).value(), whole) << page.name;
    const auto refused = render_within(page, low - 1);
    ASSERT_FALSE(refused) << page.name;
    EXPECT_EQ(refused.error().messages(),
              std::vector<std::string>{"page size limit exceeded: the page would grow past " +
                                       std::to_string(low - 1) +
                                       " bytes (placeholder values that expand into each other)"})
        << page.name;
  }
}

// Every file the rendering reads widens the budget by 1,024 bytes a byte.
TEST(RenderHtml, FilesReadWidenTheBudget) {
  InMemoryAssetResolver project;
  project.add("SIDECAR/sidecar.yaml", "# " + std::string(98, '-') + "\n");
  // With no files and a zero budget, even the minimal page does not fit.
  EXPECT_FALSE(render_html_with_resolver_profile(kMinimalDocument, InMemoryAssetResolver(),
                                                 RenderProfile::Screen, FillBudget(0)));
  // The SIDECAR file here is 101 bytes long (2 + 98 + 1), which grants 101 × 1,024 = 103,424
  // bytes. With that, a zero budget renders the same result as kBudget.
  EXPECT_EQ(
      render_html_with_resolver_profile(kMinimalDocument, project, RenderProfile::Screen, FillBudget(0)),
      render_html_with_resolver_profile(kMinimalDocument, project, RenderProfile::Screen, kBudget));
}

class RenderHtmlOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test name keep each test's directory separate. Leftovers from an earlier
    // run are removed first.
    root = std::filesystem::temp_directory_path() /
           ("scriblon-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  void write(const std::string& relative, const std::string& content) {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::filesystem::path root;
};

// An empty root still yields the full print page with its runtime script. The missing default
// image stays a src path instead of being inlined.
TEST_F(RenderHtmlOnDisk, EmbeddedPrintPageOverAnEmptyRootIsNotTheFallback) {
  const std::string page =
      render_html_embedded_profile(kMinimalDocument, root.string(), RenderProfile::Pdf, kBudget).value();
  EXPECT_TRUE(page.starts_with("<!doctype html>\n"));
  EXPECT_NE(page.find("data-scb-print-runtime"), std::string::npos);
  EXPECT_NE(page.find("src=\"SIDECAR/assets/imgs/product.jpg\""), std::string::npos);
}

TEST_F(RenderHtmlOnDisk, EmbeddedPagesReadBelowTheRoot) {
  // The blocks sheet path is resolved from the root, not from the SIDECAR directory.
  write("SIDECAR/sidecar.yaml", "render:\n  css:\n    blocks: \"css/b.css\"\n");
  write("css/b.css", "B-CSS");
  write("SIDECAR/templates/paragraph.html", "<p class=\"mine\">{TEXT}</p>");
  const ast::Document document{.title = "T", .children = {ast::ParagraphNode{.text = "x", .node_id = "p"}}};
  const std::string page = render_html_embedded(document, root.string(), kBudget).value();
  EXPECT_NE(page.find("<p class=\"mine\">x</p>"), std::string::npos);
  EXPECT_NE(page.find("<style>\nB-CSS\n</style>"), std::string::npos);
  // render_html_embedded gives the screen profile.
  EXPECT_EQ(page,
            render_html_embedded_profile(document, root.string(), RenderProfile::Screen, kBudget).value());

  // The current-directory entry points see the same project from inside it.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(root);
  const std::string from_inside = render_html(document, kBudget).value();
  const std::string print_from_inside = render_html_profile(document, RenderProfile::Pdf, kBudget).value();
  // The directory is restored before the checks, so TearDown removes the root from outside it.
  std::filesystem::current_path(previous);
  EXPECT_EQ(from_inside, page);
  EXPECT_EQ(print_from_inside,
            render_html_embedded_profile(document, root.string(), RenderProfile::Pdf, kBudget).value());
}

}  // namespace
}  // namespace scriblon::render
