/*
 * Checks how render_html_from_templates assembles a whole page from a document, templates, sidecar
 * settings and an asset resolver under a screen or print profile. is_component_enabled and
 * render_document_intro are tested on their own first. The PageAssembly fixture then swaps the
 * base, header, layout, cover and paragraph templates for short marker forms such as H[...] and
 * C[...], so each test can see which page parts were produced and which values filled their
 * placeholders.
 */
#include "render/page_assembly.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "in_memory_asset_resolver.h"
#include "render/builtin_templates.h"
#include "render/component_switches.h"
#include "render/document_intro.h"
#include "render/fill_budget.h"
#include "render/sidecar_render_hints.h"
#include "render/templates.h"

namespace scriblon::render {
namespace {

using ::testing::HasSubstr;
using testing::InMemoryAssetResolver;

// A component is off only for an entry of false under its exact name: the missing, true and
// differently cased entries all leave it on.
TEST(IsComponentEnabled, OffOnlyWhenSwitchedOffByExactName) {
  SidecarRenderHints settings;
  EXPECT_TRUE(is_component_enabled(settings, "header"));
  settings.components = {{"Header", false}, {"outline", true}, {"cover", false}};
  EXPECT_TRUE(is_component_enabled(settings, "header"));
  EXPECT_TRUE(is_component_enabled(settings, "outline"));
  EXPECT_TRUE(is_component_enabled(settings, "section"));
  EXPECT_FALSE(is_component_enabled(settings, "cover"));
}

TEST(RenderDocumentIntro, DocumentFieldsOnly) {
  // Only document fields are used; with just a title the intro holds the escaped h1 alone.
  EXPECT_EQ(render_document_intro(ast::Document{.title = "A<B"}),
            "<section class=\"scb-doc-intro\"><h1>A&lt;B</h1></section>");

  ast::Document document{.title = "T",
                         .subtitle = "S & s",
                         .description = "one\ntwo <x>",
                         .metadata = {{"b", "2"}, {"A", "<1>"}}};
  document.cover = ast::DocumentCover{.title = "Cover title", .subtitle = "Cover subtitle"};
  // The cover's title and subtitle are ignored; the subtitle gets a fixed inline colour, the
  // description is escaped with its lines joined by breaks and no bolding, and the metadata is
  // listed with "A" before "b" and its values escaped.
  EXPECT_EQ(render_document_intro(document),
            "<section class=\"scb-doc-intro\"><h1>T</h1>"
            "<p class=\"cover-subtitle\" style=\"color:#5a6676;\">S &amp; s</p>"
            "<p class=\"scb-paragraph\">one<br/>\ntwo &lt;x&gt;</p>"
            "<ul class=\"scb-doc-meta\"><li><strong>A</strong>: &lt;1&gt;</li>"
            "<li><strong>b</strong>: 2</li></ul></section>");
}

// Small templates that show each page part by a marker.
class PageAssembly : public ::testing::Test {
 protected:
  // The marker templates expose each placeholder between separators, so an empty value shows as
  // two adjacent bars.
  PageAssembly() {
    templates.base = "{TITLE}|{HEADER}|{BODY}|{COVER}|{CSS_PRINT}|{SCRIPTS}";
    templates.header = "H[{HEADER_SVG_SRC}|{HEADER_LEFT}|{HEADER_CENTER}|{HEADER_RIGHT}]";
    templates.layout = "L[{OUTLINE_TITLE}]{CONTENT}";
    templates.cover = "C[{TITLE}|{SUBTITLE}|{DESCRIPTION}|{DATE}|{COVER_PRODUCT_SRC}|{COVER_BG_SRC}]";
    templates.paragraph = "<p>{TEXT}</p>";
    document.title = "Doc";
    document.children.push_back(ast::ParagraphNode{.text = "body", .node_id = "p"});
  }

  std::string page(RenderProfile profile) {
    // Each call gets a fresh budget, so spending in one page call does not affect the next.
    FillBudget budget = FillBudget::for_input(0);
    return render_html_from_templates(document, templates, settings, resolver, profile, budget).value();
  }

  ast::Document document;
  Templates templates = builtin_templates();
  SidecarRenderHints settings;
  InMemoryAssetResolver resolver;
};

// Screen defaults give header, outline and intro; print defaults give only the cover. In print the
// header and outline need the sticky-header and outline settings, a disabled header still wins,
// and on screen cover_enabled false drops the intro.
TEST_F(PageAssembly, PartsFollowProfileSettingsAndComponentSwitches) {
  struct Case {
    std::string name;
    RenderProfile profile;
    std::function<void(SidecarRenderHints&)> configure;
    bool header, outline, intro, cover;
  };
  const auto none = [](SidecarRenderHints&) {};
  const Case cases[] = {
      {"screen defaults", RenderProfile::Screen, none, true, true, true, false},
      {"print defaults", RenderProfile::Pdf, none, false, false, false, true},
      {"print with sticky header and outline", RenderProfile::Pdf,
       [](auto& s) {
         s.pdf.pdf_sticky_header = true;
         s.pdf.pdf_outline = true;
       },
       true, true, false, true},
      {"print with sticky header but header disabled", RenderProfile::Pdf,
       [](auto& s) {
         s.pdf.pdf_sticky_header = true;
         s.header_enabled = false;
       },
       false, false, false, true},
      {"header.enabled false", RenderProfile::Screen, [](auto& s) { s.header_enabled = false; }, false, true,
       true, false},
      {"header component off", RenderProfile::Screen, [](auto& s) { s.components["header"] = false; }, false,
       true, true, false},
      {"Header is another name", RenderProfile::Screen, [](auto& s) { s.components["Header"] = false; }, true,
       true, true, false},
      {"outline.enabled false", RenderProfile::Screen, [](auto& s) { s.outline_enabled = false; }, true,
       false, true, false},
      {"outline component off", RenderProfile::Screen, [](auto& s) { s.components["outline"] = false; }, true,
       false, true, false},
      {"cover.enabled false on screen", RenderProfile::Screen, [](auto& s) { s.cover_enabled = false; }, true,
       true, false, false},
      {"cover.enabled false in print", RenderProfile::Pdf, [](auto& s) { s.cover_enabled = false; }, false,
       false, false, false},
      {"document_intro component off", RenderProfile::Screen,
       [](auto& s) { s.components["document_intro"] = false; }, true, true, false, false},
      {"cover component off", RenderProfile::Pdf, [](auto& s) { s.components["cover"] = false; }, false,
       false, false, false},
  };
  for (const auto& c : cases) {
    // Reset for each case so the previous case's edits do not carry over.
    settings = SidecarRenderHints{};
    c.configure(settings);
    const std::string result = page(c.profile);
    EXPECT_EQ(result.find("H[") != std::string::npos, c.header) << c.name << "\n" << result;
    EXPECT_EQ(result.find("L[") != std::string::npos, c.outline) << c.name << "\n" << result;
    EXPECT_EQ(result.find("scb-doc-intro") != std::string::npos, c.intro) << c.name;
    EXPECT_EQ(result.find("C[") != std::string::npos, c.cover) << c.name;
    // The print contents do not depend on the cover switch.
    EXPECT_EQ(result.find("scb-pdf-toc") != std::string::npos, c.profile == RenderProfile::Pdf) << c.name;
    EXPECT_THAT(result, HasSubstr("<p>body</p>")) << c.name;
  }
}

// On screen the layout wraps the intro and content, and the outline title goes into it as written;
// the paragraph is the only child, so the outline tree is empty.
TEST_F(PageAssembly, ScreenBodyWithAndWithoutOutline) {
  templates.base = "{BODY}";
  settings.outline_title = "A & B";
  EXPECT_EQ(page(RenderProfile::Screen),
            "L[A & B]<section class=\"scb-doc-intro\"><h1>Doc</h1></section><p>body</p>");

  settings.outline_title.clear();
  // An empty outline title falls back to "Outline".
  templates.layout = "{OUTLINE_TITLE}:{OUTLINE}";  // no {CONTENT}: the content is lost
  EXPECT_EQ(page(RenderProfile::Screen), "Outline:<ul class=\"scb-outline-tree\"></ul>");

  // Without the outline the body is the intro followed by the content, with no layout.
  settings.outline_enabled = false;
  EXPECT_EQ(page(RenderProfile::Screen),
            "<section class=\"scb-doc-intro\"><h1>Doc</h1></section><p>body</p>");
}

TEST_F(PageAssembly, ScreenHeaderSources) {
  templates.base = "{HEADER}";
  struct Case {
    std::string name;
    std::function<void(SidecarRenderHints&, ast::Document&)> configure;
    std::string expected;
  };
  // The center defaults to the document title or else the cover title, the right to the "Version"
  // metadata, and metadata keys such as HeaderLeft take their places; with nothing at all the
  // header part is left out.
  const Case cases[] = {
      {"only the title", [](auto&, auto&) {}, "H[||Doc|]"},
      {"no title, nothing else", [](auto&, auto& d) { d.title.clear(); }, ""},
      {"metadata keys",
       [](auto&, auto& d) {
         d.metadata = {{"HeaderLeft", "L"},
                       {"HeaderCenter", "C"},
                       {"HeaderRight", "R"},
                       {"HeaderSvgSrc", "https://x/logo.svg"},
                       {"Version", "9"}};
       },
       "H[https://x/logo.svg|L|C|R]"},
      {"version at the right",
       [](auto&, auto& d) {
         d.metadata = {{"Version", "1 < 2"}};
       },
       "H[||Doc|1 &lt; 2]"},
      {"cover title is the center fallback",
       [](auto&, auto& d) { d.cover = ast::DocumentCover{.title = "Cover"}; }, "H[||Cover|]"},
      {"settings win and are resolved",
       [](auto& s, auto& d) {
         // Setting texts override the metadata keys and are resolved against the metadata, with
         // "Author" found as {metadata.author}, and then escaped; the logo setting goes in
         // unresolved.
         s.header_left = "by {metadata.author}";
         s.header_center = "<c>";
         s.header_right = "r";
         s.header_logo = "{metadata.author}";
         d.metadata = {{"Author", "Ada"}, {"HeaderLeft", "unused"}};
       },
       "H[{metadata.author}|by Ada|&lt;c&gt;|r]"},
      {"a setting resolving to nothing is still used",
       [](auto& s, auto& d) {
         // The setting resolves to an empty string, which still replaces the HeaderLeft metadata.
         s.header_left = "{metadata.subtitle}";
         d.metadata = {{"HeaderLeft", "unused"}};
       },
       "H[||Doc|]"},
  };
  for (const auto& c : cases) {
    settings = SidecarRenderHints{};
    document = ast::Document{.title = "Doc"};
    c.configure(settings, document);
    EXPECT_EQ(page(RenderProfile::Screen), c.expected) << c.name;
  }
}

// A logo the resolver knows becomes a data URI typed from its ".svg" extension.
TEST_F(PageAssembly, HeaderLogoIsEmbedded) {
  templates.base = "{HEADER}";
  resolver.add("logo.svg", "<svg/>");
  settings.header_logo = "logo.svg";
  EXPECT_EQ(page(RenderProfile::Screen), "H[data:image/svg+xml;base64,PHN2Zy8+||Doc|]");
}

// Without any print style path there is no print style at all, even though a break level and
// header are set.
TEST_F(PageAssembly, PrintStyle) {
  templates.base = "{CSS_PRINT}";
  settings.pdf.pdf_section_break_level = 2;
  settings.pdf.pdf_header_enabled = true;

  // Without a print style path there is no print style at all.
  EXPECT_EQ(page(RenderProfile::Pdf), "");

  // An unreadable path still gives the break rule and the margin boxes.
  settings.css_print = "missing.css";
  // A path the resolver cannot read yields no file text, but the section-break rule and the header
  // margin boxes, which carry the document title, still come out.
  const std::string unreadable = page(RenderProfile::Pdf);
  EXPECT_TRUE(
      unreadable.starts_with("\n<style>\n@media print { .scb-section.lvl-2 { break-before: page; "
                             "page-break-before: always; } }\n</style>\n<style>\n/* Stage-D"))
      << unreadable;
  EXPECT_THAT(unreadable, HasSubstr("@top-center { content: \"Doc\";"));

  // pdf.css.print wins over css.print.
  resolver.add("print.css", "P").add("pdf.css", "Q");
  settings.css_print = "print.css";
  settings.pdf.pdf_print_css = "pdf.css";
  // Resetting the header setting removes the margin boxes, and the break level goes into the class
  // name as a plain number, 255 here and 0 below.
  settings.pdf.pdf_header_enabled.reset();
  settings.pdf.pdf_section_break_level = 255;
  EXPECT_EQ(page(RenderProfile::Pdf),
            "<style>\nQ\n</style>\n<style>\n@media print { .scb-section.lvl-255 { break-before: "
            "page; page-break-before: always; } }\n</style>");

  settings.pdf.pdf_section_break_level = 0;
  EXPECT_THAT(page(RenderProfile::Pdf), HasSubstr(".scb-section.lvl-0 {"));

  // Screen pages get no print style whatever the settings hold.
  EXPECT_EQ(page(RenderProfile::Screen), "");
}

// A base without {CSS_PRINT} gets two spaces, the print style and a newline before every
// "</head>"; screen pages get the two spaces and newline with an empty style.
TEST_F(PageAssembly, PrintPlaceholderIsAddedToBaseTemplatesWithoutIt) {
  settings.css_print = "print.css";
  resolver.add("print.css", "P");
  templates.base = "<head>a</head><head>b</head>";
  EXPECT_EQ(page(RenderProfile::Pdf),
            "<head>a  <style>\nP\n</style>\n</head><head>b  <style>\nP\n</style>\n</head>");
  EXPECT_EQ(page(RenderProfile::Screen), "<head>a  \n</head><head>b  \n</head>");

  templates.base = "no head";
  // With no "</head>" and no placeholder the print style has nowhere to go and is dropped.
  EXPECT_EQ(page(RenderProfile::Pdf), "no head");

  // When the placeholder exists nothing is put before "</head>".
  templates.base = "</head>{CSS_PRINT}";
  EXPECT_EQ(page(RenderProfile::Pdf), "</head><style>\nP\n</style>");
}

// By default the cover title is the escaped cover title, the subtitle is empty, the description is
// escaped with breaks, the date stays as the unresolved {metadata.date}, and both images keep
// their default paths.
TEST_F(PageAssembly, PrintCover) {
  templates.base = "{TITLE}|{COVER}";
  settings.pdf.pdf_toc_enabled = false;
  document.description = "line one\nline <two>";
  document.cover = ast::DocumentCover{.title = "Cover & title"};
  EXPECT_EQ(page(RenderProfile::Pdf),
            "Doc|C[Cover &amp; title||line one<br/>\nline &lt;two&gt;|{metadata.date}|"
            "SIDECAR/assets/imgs/product.jpg|SIDECAR/assets/imgs/cover-bg.svg]");

  // Cover settings are resolved against the metadata, where {metadata.title} gives the cover
  // title, and then escaped; the product image the resolver knows is embedded, while the URL it
  // does not know is kept.
  settings.cover_title = "{metadata.title} by {metadata.author}";
  settings.cover_subtitle = "<sub>";
  settings.cover_date = "{metadata.date}";
  settings.cover_product_image = "p.png";
  settings.cover_background_image = "https://example.org/bg.svg";
  settings.metadata = {{"date", "2024"}, {"author", "Ada"}};
  resolver.add("p.png", "x");
  EXPECT_EQ(page(RenderProfile::Pdf),
            "Doc|C[Cover &amp; title by Ada|&lt;sub&gt;|line one<br/>\nline &lt;two&gt;|2024|"
            "data:image/png;base64,eA==|https://example.org/bg.svg]");
}

// Placeholders whose settings are unset become empty, and each CSS file is read through the
// resolver into its own style element. The body goes in after the {TITLE} pair has run but before
// {PROFILE_CLASS}, so only the latter is filled inside the paragraph.
TEST_F(PageAssembly, AllBasePlaceholdersAreFilledInOrder) {
  templates.base =
      "{PDF_HEADER}{PDF_FOOTER}{CSS}{HEADER_SVG_CSS}{LAYOUT_CSS}{COVER_CSS}{SECTION_CSS}"
      "{PARAGRAPH_CSS}{LIST_CSS}{FIGURE_CSS}{CODE_BLOCK_CSS}{ADMONITION_CSS}{TABLE_CSS}"
      "{CSS_RESET}{CSS_VARIABLES}{CSS_LAYOUT}{CSS_BLOCKS}{CSS_HEADER}{CSS_COVER}"
      "[{PROFILE_CLASS}]{CSS_PRINT}{BODY}";
  settings.outline_enabled = false;
  settings.cover_enabled = false;
  settings.css_reset = "r.css";
  settings.css_variables = "v.css";
  settings.css_layout = "l.css";
  settings.css_blocks = "b.css";
  settings.css_header = "h.css";
  settings.css_cover = "c.css";
  resolver.add("r.css", "R").add("v.css", "V").add("l.css", "L").add("b.css", "B");
  resolver.add("h.css", "H").add("c.css", "C");
  document.children = {ast::ParagraphNode{.text = "{TITLE} {PROFILE_CLASS}", .node_id = "p"}};
  EXPECT_EQ(page(RenderProfile::Screen),
            "<style>\nR\n</style><style>\nV\n</style><style>\nL\n</style><style>\nB\n</style>"
            "<style>\nH\n</style><style>\nC\n</style>[scb-profile-screen]"
            "<p>{TITLE} scb-profile-screen</p>");
  EXPECT_THAT(page(RenderProfile::Pdf), HasSubstr("[scb-profile-pdf]"));
}

// Only print pages carry the print runtime script.
TEST_F(PageAssembly, PrintScriptOnlyOnPrintPages) {
  templates.base = "{SCRIPTS}";
  EXPECT_EQ(page(RenderProfile::Screen), "");
  const std::string script = page(RenderProfile::Pdf);
  EXPECT_TRUE(script.starts_with("<script>\n"));
  EXPECT_THAT(script, HasSubstr("data-scb-print-runtime"));
}

}  // namespace
}  // namespace scriblon::render
