/*
 * Checks the print header and footer code. css_content_expr turns one margin text into a CSS
 * content value, css_string_escape makes text safe inside a CSS string, and
 * render_pdf_margin_boxes_css builds the whole style element from the document and its settings.
 * The boxes helper assembles each expected element from kOpen, six box rules and kClose, so each
 * test names only the six content values.
 */
#include "render/print_margin_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "render/print_runtime_script.h"

namespace scriblon::render {
namespace {

constexpr const char* kOpen =
    "\n<style>\n/* Stage-D: Chrome/Chromium @page margin-box header/footer.\n"
    "   The cover page suppresses all margin boxes. */\n@page {\n";
// Ends the @page rule and sets all six boxes to none on the first page, so the cover has no header
// or footer.
constexpr const char* kClose =
    "}\n@page :first {\n  @top-left { content: none; }\n  @top-center { content: none; }\n"
    "  @top-right { content: none; }\n  @bottom-left { content: none; }\n"
    "  @bottom-center { content: none; }\n  @bottom-right { content: none; }\n}\n</style>";

// Values follow the order of names: the three header boxes are bottom-aligned with 3mm bottom
// padding, and the three footer boxes are top-aligned with 3mm top padding.
std::string boxes(const std::string (&values)[6]) {
  const char* names[] = {"top-left",    "top-center",    "top-right",
                         "bottom-left", "bottom-center", "bottom-right"};
  std::string out = kOpen;
  for (int i = 0; i < 6; ++i) {
    out += std::string("  @") + names[i] + " { content: " + values[i] +
           (i < 3 ? "; font-size: 8.5pt; color: #666; vertical-align: bottom; padding-bottom: 3mm; }\n"
                  : "; font-size: 8.5pt; color: #666; vertical-align: top; padding-top: 3mm; }\n");
  }
  return out + kClose;
}

TEST(CssContentExpr, QuotedRunsAndCounters) {
  // Empty or white-space-only text, a no-break space included, gives none. Only the exact tokens
  // {page} and {pages} become counters, and an unclosed or unknown token stays in the quoted text.
  // Runs are joined by single spaces, and each \r or \n becomes a space, so \r\n gives two.
  const std::pair<std::string, std::string> cases[] = {
      {"", "none"},
      {"   ", "none"},
      {"\n\u00a0", "none"},
      {"{page}", "counter(page)"},
      {"{pages}{page}", "counter(pages) counter(page)"},
      {" x ", "\" x \""},
      {"Page {page} / {pages}", "\"Page \" counter(page) \" / \" counter(pages)"},
      {"{page", "\"{page\""},
      {"{DATE} {pages}x", "\"{DATE} \" counter(pages) \"x\""},
      {"a\"b\\c\nd\r\ne", "\"a\\\"b\\\\c d  e\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(css_content_expr(text), expected) << text;
}

TEST(CssContentExpr, ManyTokensInOneText) {
  std::string text;
  for (int i = 0; i < 50000; ++i) text += "{page}";
  const std::string expr = css_content_expr(text);
  // Each token gives the 13-character counter(page) plus one joining space, except the last:
  // 50,000 × 14 − 1.
  EXPECT_EQ(expr.size(), 50000u * 14 - 1);
}

TEST(CssStringEscape, KeepsTheTextInsideItsStringAndStyleElement) {
  EXPECT_EQ(css_string_escape("a\"b\\c\nd\re"), "a\\\"b\\\\c d e");
  EXPECT_EQ(css_string_escape("\\\""), "\\\\\\\"");
  // A "<" would let "</style>" end the style element early.
  EXPECT_EQ(css_string_escape("</style><script>x</script>"), "\\3c /style>\\3c script>x\\3c /script>");
}

// Texts set while both flags are false still give no element.
TEST(RenderPdfMarginBoxesCss, OffUnlessASideIsSwitchedOn) {
  FillBudget budget = FillBudget::for_input(0);
  ast::Document document;
  SidecarRenderHints settings;
  EXPECT_EQ(render_pdf_margin_boxes_css(document, settings, budget), "");
  settings.pdf.pdf_header_enabled = false;
  settings.pdf.pdf_footer_enabled = false;
  settings.pdf.pdf_header_left = "x";
  EXPECT_EQ(render_pdf_margin_boxes_css(document, settings, budget), "");
}

// With only the footer on, the bottom-center box gets a default page-of-pages text.
TEST(RenderPdfMarginBoxesCss, FooterDefaults) {
  FillBudget budget = FillBudget::for_input(0);
  ast::Document document;
  SidecarRenderHints settings;
  settings.pdf.pdf_footer_enabled = true;
  EXPECT_EQ(
      render_pdf_margin_boxes_css(document, settings, budget),
      boxes({"none", "none", "none", "none", "none", "\"Page \" counter(page) \" / \" counter(pages)"}));
}

// The center resolves to the title and the right to the Version value, while the left keeps its
// unfilled placeholder as text. The footer text is ignored while the footer is off.
TEST(RenderPdfMarginBoxesCss, HeaderDefaultsResolveMetadata) {
  FillBudget budget = FillBudget::for_input(0);
  ast::Document document;
  document.title = "Guide";
  document.metadata = {{"Version", "1.2"}};
  SidecarRenderHints settings;
  settings.pdf.pdf_header_enabled = true;
  settings.pdf.pdf_footer_left = "ignored while the footer is off";
  EXPECT_EQ(render_pdf_margin_boxes_css(document, settings, budget),
            boxes({"\"{metadata.author}\"", "\"Guide\"", "\"1.2\"", "none", "none", "none"}));
}

// SIDECAR metadata fills {metadata.owner} with its quotes escaped, and each < becomes \3c.
TEST(RenderPdfMarginBoxesCss, ConfiguredTextsAreResolvedAndEscapedForCss) {
  FillBudget budget = FillBudget::for_input(0);
  ast::Document document;
  SidecarRenderHints settings;
  settings.metadata = {{"owner", "A \"B\""}};
  settings.pdf.pdf_header_enabled = true;
  settings.pdf.pdf_footer_enabled = true;
  settings.pdf.pdf_header_left = "   ";
  settings.pdf.pdf_header_center = "{metadata.owner}";
  settings.pdf.pdf_header_right = "</style><script>alert(1)</script>";
  settings.pdf.pdf_footer_left = "line\nbreak";
  settings.pdf.pdf_footer_center = "{DATE}";
  settings.pdf.pdf_footer_right = "{page}";
  const std::string css = render_pdf_margin_boxes_css(document, settings, budget);
  EXPECT_EQ(css, boxes({"none", "\"A \\\"B\\\"\"", "\"\\3c /style>\\3c script>alert(1)\\3c /script>\"",
                        "\"line break\"", "\"{DATE}\"", "counter(page)"}));
  // The only "</style>" is the element's own end.
  EXPECT_EQ(css.find("</style>"), css.size() - 8);
}

// Any edit to the constant script changes the 538-byte size checked here.
TEST(RenderPrintRuntimeScript, FixedElement) {
  const std::string_view script = render_print_runtime_script();
  EXPECT_EQ(script.size(), 538u);
  EXPECT_TRUE(script.starts_with("<script>\n(function () {\n  \"use strict\";\n"));
  EXPECT_TRUE(
      script.ends_with("  window.addEventListener(\"beforeprint\", preparePrint);\n})();\n</script>"));
  EXPECT_NE(script.find("setAttribute(\"data-scb-print-runtime\", \"prepared\")"), std::string_view::npos);
}

}  // namespace
}  // namespace scriblon::render
