/*
 * Runs parse_sidecar_render_hints on small YAML-like texts and compares each whole result with a
 * start record of default asset paths, changed by each case's expect function. Only keys under
 * render: and metadata: sections are read, placed by indentation and by the section or subsection
 * header above them. Values lose quotes only when one matching pair encloses them. Switches and
 * depths go through parse_yaml_bool and parse_yaml_u8, which are also checked on their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/sidecar_render_hints.h"

namespace scriblon::render {
namespace {

// Empty hints plus set_default_asset_paths, which is the same record the parser returns for empty
// text.
SidecarRenderHints start_record() {
  SidecarRenderHints hints;
  set_default_asset_paths(hints);
  return hints;
}

// One parse check; name and text are printed on failure so the failing case can be found in a long
// list.
struct SettingsCase {
  std::string name;
  std::string text;
  // Applied to the start record to give the expected one.
  std::function<void(SidecarRenderHints&)> expect;
};

void run_cases(const std::vector<SettingsCase>& cases) {
  for (const SettingsCase& c : cases) {
    // Each case starts from a fresh record, so one case's expect function never leaks into the
    // next.
    SidecarRenderHints expected = start_record();
    c.expect(expected);
    // Whole records are compared, so a parser that sets any field the expect function leaves alone
    // fails; an empty lambda therefore asserts that nothing changed.
    EXPECT_EQ(parse_sidecar_render_hints(c.text), expected) << c.name << "\n" << c.text;
  }
}

TEST(ParseSidecarRenderHints, StartRecordHasDefaultPathsOnly) {
  const SidecarRenderHints hints = parse_sidecar_render_hints("");
  // Five template and CSS paths point into SIDECAR/, cover and print CSS stay empty, and the PDF
  // hints keep their defaults.
  EXPECT_EQ(hints.template_base, "SIDECAR/templates/base.html");
  EXPECT_EQ(hints.template_code_block, "SIDECAR/templates/code_block.html");
  EXPECT_EQ(hints.template_table, "SIDECAR/templates/table.html");
  EXPECT_EQ(hints.css_reset, "SIDECAR/css/reset.css");
  EXPECT_EQ(hints.css_header, "SIDECAR/css/header.css");
  EXPECT_EQ(hints.css_cover, "");
  EXPECT_EQ(hints.css_print, "");
  EXPECT_EQ(hints.pdf, PdfRenderHints{});
  // A default-constructed record holds no paths, so the SIDECAR values come only from
  // set_default_asset_paths.
  EXPECT_EQ(SidecarRenderHints{}.template_base, "");
}

// A key with a value directly under render: belongs to no section, and a section header still
// collects a key indented by only 2. A header followed by a comment is read as a key of the
// previous section. A header keeps its inner spaces, but all of its trailing colons are removed.
TEST(ParseSidecarRenderHints, IndentationSectionsAndComments) {
  // A tab-indented line ends the render section, while a tab before render: still opens it.
  // render: must stand alone and in lower case. CRLF endings are accepted, an empty value at
  // indentation 4 opens a subsection, and a # after a value stays part of that value.
  run_cases({
      {"only injection lists",
       "injections:\n  - target: {section: \"1\"}\n    left: x\nreclassify:\n  - header: y\n", [](auto&) {}},
      {"sample layout with quoted value", "render:\n  header:\n    left: \"{metadata.author}\"\n",
       [](auto& h) { h.header_left = "{metadata.author}"; }},
      {"key directly below render matches nothing", "render:\n  left: x\n", [](auto&) {}},
      {"key indented by 2 after a section header", "render:\n  header:\n  left: x\n",
       [](auto& h) { h.header_left = "x"; }},
      {"header with a comment is a key of the previous section",
       "render:\n  cover:\n    title: T\n  header: # screen header\n    left: L\n",
       [](auto& h) { h.cover_title = "T"; }},
      {"comment lines and blank lines are skipped",
       "render:\n\n  # note\n  header:\n      # deeper note\n    right: R\n",
       [](auto& h) { h.header_right = "R"; }},
      {"a # after a value is part of it", "render:\n  header:\n    center: a # b\n",
       [](auto& h) { h.header_center = "a # b"; }},
      {"key without value at indentation 4 is a subsection header",
       "render:\n  header:\n    left:\n    right: R\n", [](auto& h) { h.header_right = "R"; }},
      {"key without value at indentation 6 stores the empty text", "render:\n  outline:\n      title:\n",
       [](auto& h) { h.outline_title = ""; }},
      {"value ending in a colon at indentation 4 becomes a header",
       "render:\n  cover:\n    title: Part:\n    date: D\n", [](auto& h) { h.cover_date = "D"; }},
      {"tab-indented key line ends the render section",
       "render:\n  header:\n\tleft: x\n    right: R\nrender:\n  header:\n    center: C\n",
       [](auto& h) { h.header_center = "C"; }},
      {"tab then render: starts the render mode", "\trender:\n  header:\n    left: x\n",
       [](auto& h) { h.header_left = "x"; }},
      {"render: with a comment or capital R is another section",
       "render: # x\n  header:\n    left: a\nRender:\n  header:\n    left: b\n", [](auto&) {}},
      {"CRLF line ends", "render:\r\n  header:\r\n    left: x\r\n", [](auto& h) { h.header_left = "x"; }},
      {"second render line keeps filling the record",
       "render:\n  header:\n    left: a\nother: 1\nrender:\n  cover:\n    title: t\n",
       [](auto& h) {
         // A second render: line after another top-level key resumes filling the same record, so
         // fields from both blocks end up together.
         h.header_left = "a";
         h.cover_title = "t";
       }},
      {"metadata section inside render is an ordinary section", "render:\n  metadata:\n    title: x\n",
       [](auto&) {}},
      {"unknown keys and sections are ignored",
       "render:\n  header:\n    colour: red\n  sidebar:\n    left: x\n", [](auto&) {}},
      {"header name keeps inner spaces", "render:\n  header :\n    left: x\n", [](auto&) {}},
      {"trailing colons of a header are all removed", "render:\n  header::\n    left: x\n",
       [](auto& h) { h.header_left = "x"; }},
  });
}

// Quotes are removed only when one matching pair encloses the whole value. Nothing inside is
// unescaped or trimmed, and a comment after the closing quote makes the quotes part of the value.
TEST(ParseSidecarRenderHints, QuotingOfValues) {
  run_cases({
      {"single quotes", "render:\n  header:\n    left: 'a b'\n", [](auto& h) { h.header_left = "a b"; }},
      {"backslash escape stays", "render:\n  header:\n    left: \"a\\\"b\"\n",
       [](auto& h) { h.header_left = "a\\\"b"; }},
      {"doubled single quote stays", "render:\n  header:\n    left: 'it''s'\n",
       [](auto& h) { h.header_left = "it''s"; }},
      {"quoted value followed by a comment keeps its quotes", "render:\n  header:\n    left: \"x\" # c\n",
       [](auto& h) { h.header_left = "\"x\" # c"; }},
      {"inner text is not trimmed", "render:\n  header:\n    left: \" x \"\n",
       [](auto& h) { h.header_left = " x "; }},
      {"a lone quote stays", "render:\n  header:\n    left: \"\n", [](auto& h) { h.header_left = "\""; }},
      {"mismatched quotes stay", "render:\n  header:\n    left: 'x\"\n",
       [](auto& h) { h.header_left = "'x\""; }},
  });
}

TEST(ParseSidecarRenderHints, BooleansAndNumbers) {
  // A later line that cannot be read as a switch clears header.enabled rather than keeping the
  // earlier false. "1" and "true # c" are not readable switches.
  run_cases({
      {"yes, ON and quoted off",
       "render:\n  header:\n    enabled: yes\n  cover:\n    enabled: ON\n  outline:\n"
       "    enabled: \"off\"\n",
       [](auto& h) {
         // ON is read as true because case is ignored; the quoted "off" is unquoted before it is
         // read.
         h.header_enabled = true;
         h.cover_enabled = true;
         h.outline_enabled = false;
       }},
      {"1 and true with a comment leave switches unset",
       "render:\n  header:\n    enabled: 1\n  cover:\n    enabled: true # c\n", [](auto&) {}},
      {"a later unreadable value unsets a switch",
       "render:\n  header:\n    enabled: false\n    enabled: maybe\n", [](auto&) {}},
      {"depths: 3, +3 and quoted",
       "render:\n  outline:\n    max_depth: +3\n  pdf:\n    toc:\n"
       "      max_depth: '3'\n",
       [](auto& h) {
         // A leading plus sign and quotes are accepted for depths. The PDF table-of-contents depth
         // sits one level deeper, under pdf: toc:.
         h.outline_max_depth = 3;
         h.pdf.pdf_toc_max_depth = 3;
       }},
      {"0 and leading zeros", "render:\n  outline:\n    max_depth: 000\n",
       [](auto& h) { h.outline_max_depth = 0; }},
      {"255 is the largest", "render:\n  outline:\n    max_depth: 255\n",
       [](auto& h) { h.outline_max_depth = 255; }},
      {"a later invalid depth unsets", "render:\n  outline:\n    max_depth: 2\n    max_depth: 256\n",
       [](auto&) {}},
  });
  // Only decimal digits with an optional plus sign are accepted, from 0 to 255. A minus sign, a
  // fraction, hex, empty text, a lone plus, inner space or an overlong number each give nullopt.
  for (const char* invalid : {"-1", "256", "3.0", "0x10", "", "+", "1 2", "99999999999999999999"}) {
    EXPECT_EQ(parse_yaml_u8(invalid), std::nullopt) << invalid;
  }
  // Both readers trim surrounding white space first, and parse_yaml_bool also ignores case.
  EXPECT_EQ(parse_yaml_u8(" 7 "), 7);
  EXPECT_EQ(parse_yaml_bool(" No "), false);
  EXPECT_EQ(parse_yaml_bool(""), std::nullopt);
  // A lone y is refused; only whole words such as yes, no, on, off, true and false are read.
  EXPECT_EQ(parse_yaml_bool("y"), std::nullopt);
}

// Keys under pdf: count only inside subsections. In footer, background_image fills the footer
// background field. options takes outline and sticky_header.
TEST(ParseSidecarRenderHints, PdfKeys) {
  run_cases({
      {"every print key",
       "render:\n  pdf:\n    header:\n      left: hl\n      center: hc\n      right: hr\n"
       "      background: hb\n      enabled: true\n    footer:\n      left: fl\n"
       "      center: fc\n      right: fr\n      background_image: fb\n      enabled: no\n"
       "    toc:\n      title: T\n      enabled: off\n    css:\n      print: p.css\n"
       "    breaks:\n      before_section_level: 2\n    options:\n      outline: yes\n"
       "      sticky_header: true\n",
       [](auto& h) {
         h.pdf.pdf_header_left = "hl";
         h.pdf.pdf_header_center = "hc";
         h.pdf.pdf_header_right = "hr";
         h.pdf.pdf_header_background = "hb";
         h.pdf.pdf_header_enabled = true;
         h.pdf.pdf_footer_left = "fl";
         h.pdf.pdf_footer_center = "fc";
         h.pdf.pdf_footer_right = "fr";
         h.pdf.pdf_footer_background = "fb";
         h.pdf.pdf_footer_enabled = false;
         h.pdf.pdf_toc_title = "T";
         h.pdf.pdf_toc_enabled = false;
         h.pdf.pdf_print_css = "p.css";
         // breaks.before_section_level and pagination.chapter_break_level both write this field,
         // so the later line wins; the next case's value of 200 shows no small cap.
         h.pdf.pdf_section_break_level = 2;
         h.pdf.pdf_outline = true;
         h.pdf.pdf_sticky_header = true;
       }},
      {"pagination sets the same break level",
       "render:\n  pdf:\n    breaks:\n      before_section_level: 2\n    pagination:\n"
       "      chapter_break_level: 200\n",
       [](auto& h) { h.pdf.pdf_section_break_level = 200; }},
      {"pdf keys need a subsection", "render:\n  pdf:\n    left: x\n    title: y\n", [](auto&) {}},
  });
}

// An assets logo fills header_logo only while it is still unset. The first of logo or header_logo
// therefore stays, and header.logo wins whether it comes before or after.
TEST(ParseSidecarRenderHints, PathsAndAssetsPrecedence) {
  run_cases({
      {"templates and css",
       "render:\n  templates:\n    code_block: t/cb.html\n  css:\n"
       "    cover: c.css\n    print: p.css\n",
       [](auto& h) {
         h.template_code_block = "t/cb.html";
         h.css_cover = "c.css";
         h.css_print = "p.css";
       }},
      {"first asset logo is kept", "render:\n  assets:\n    logo: a.svg\n    header_logo: b.svg\n",
       [](auto& h) { h.header_logo = "a.svg"; }},
      {"header.logo after assets.logo wins",
       "render:\n  assets:\n    logo: a.svg\n  header:\n    logo: b.svg\n",
       [](auto& h) { h.header_logo = "b.svg"; }},
      {"header.logo before assets.logo wins",
       "render:\n  header:\n    logo: b.svg\n  assets:\n    logo: a.svg\n",
       [](auto& h) { h.header_logo = "b.svg"; }},
      {"empty asset value leaves the field open",
       "render:\n  assets:\n    product_image: ''\n    product_image: p.jpg\n"
       "    cover_background: bg.svg\n",
       [](auto& h) {
         // A quoted empty asset value does not claim the field, so the later p.jpg still fills the
         // product image.
         h.cover_product_image = "p.jpg";
         h.cover_background_image = "bg.svg";
       }},
      {"print backgrounds from assets always store",
       "render:\n  pdf:\n    header:\n      background: x\n  assets:\n"
       "    pdf_header_background: y\n    pdf_footer_background: z\n",
       [](auto& h) {
         // Print backgrounds from assets overwrite the value set earlier under pdf: header:
         // background:, unlike the logo assets.
         h.pdf.pdf_header_background = "y";
         h.pdf.pdf_footer_background = "z";
       }},
  });
}

TEST(ParseSidecarRenderHints, ComponentsAndMetadata) {
  run_cases({
      {"component names as written",
       "render:\n  components:\n    Figure:\n      enabled: false\n    figure:\n"
       "      enabled: \"yes\"\n",
       [](auto& h) {
         // Component names keep their case, so Figure and figure are two separate entries.
         h.components["Figure"] = false;
         // For components, an unreadable switch keeps the earlier value. An enabled line indented
         // by less than 6, or with no component name above it, is ignored.
         h.components["figure"] = true;
       }},
      {"unreadable switch keeps the earlier one",
       "render:\n  components:\n    table:\n      enabled: off\n      enabled: maybe\n",
       [](auto& h) { h.components["table"] = false; }},
      {"enabled must be indented by 6 or more", "render:\n  components:\n    table:\n    enabled: false\n",
       [](auto&) {}},
      {"no component name", "render:\n  components:\n      enabled: false\n", [](auto&) {}},
      {"metadata keys lowered, later value wins, nested and empty values skipped",
       "metadata:\n  Title: First\n  title: 'Second'\n  author:\n    name: x\n  empty: \"\"\n"
       "  Version: 1.0\n",
       [](auto& h) {
         // Metadata keys are lower-cased, so Title and title collide and the later 'Second' wins.
         // A key with nested lines or an empty quoted value adds nothing, and 1.0 stays text.
         h.metadata["title"] = "Second";
         h.metadata["version"] = "1.0";
       }},
      {"metadata and render in one file",
       "metadata:\n  date: 2024\nrender:\n  cover:\n    date: \"{metadata.date}\"\n",
       [](auto& h) {
         h.metadata["date"] = "2024";
         // The {metadata.date} reference is stored as written; parsing does not substitute it.
         h.cover_date = "{metadata.date}";
       }},
  });
}

}  // namespace
}  // namespace scriblon::render
