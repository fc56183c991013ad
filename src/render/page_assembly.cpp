/*
 * Builds the final HTML page for either the screen or the print profile. page_switches decides
 * from the settings and the profile which optional parts appear. The top-level nodes are rendered
 * into fragments, joined, and, when the outline is on, placed into the layout template beside the
 * outline. The base template is then filled with the title, header, body, cover and contents,
 * style sheet tags and print script. Every fill is charged to one shared FillBudget, and the page
 * is returned only if no charge failed. style_sheet_paths and image_paths list the files such a
 * page may read through the resolver.
 */
#include "render/page_assembly.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "render/asset_resolver.h"
#include "render/assets.h"
#include "render/component_switches.h"
#include "render/document_intro.h"
#include "render/escape_html.h"
#include "render/fill_budget.h"
#include "render/html_line_breaks.h"
#include "render/node_rendering.h"
#include "render/outline.h"
#include "render/placeholders.h"
#include "render/print_margin_boxes.h"
#include "render/print_runtime_script.h"
#include "render/sidecar_render_hints.h"
#include "render/templates.h"

namespace scriblon::render {

namespace {

constexpr std::string_view kDefaultOutlineTitle = "Outline";
// These defaults are used both when rendering the cover and in image_paths, so both see the same
// files.
constexpr std::string_view kDefaultProductImage = "SIDECAR/assets/imgs/product.jpg";
constexpr std::string_view kDefaultCoverBackground = "SIDECAR/assets/imgs/cover-bg.svg";

struct PageSwitches {
  bool header = false;
  bool outline = false;
  bool intro = false;
  bool cover = false;
};

PageSwitches page_switches(const SidecarRenderHints& settings, RenderProfile profile) {
  const bool pdf = profile == RenderProfile::Pdf;
  // The screen parts default to on; on print pages the header and outline
  // only appear when asked for.
  PageSwitches switches;
  // Example: on print, the header needs header_enabled unset or true, the "header" component
  // switched on, and pdf_sticky_header explicitly true.
  switches.header = settings.header_enabled.value_or(true) && is_component_enabled(settings, "header") &&
                    (!pdf || settings.pdf.pdf_sticky_header.value_or(false));
  switches.outline = settings.outline_enabled.value_or(true) && is_component_enabled(settings, "outline") &&
                     (!pdf || settings.pdf.pdf_outline.value_or(false));
  const bool cover_enabled = settings.cover_enabled.value_or(true);
  // Intro and cover share the cover_enabled switch. The intro is only possible on screen and the
  // cover only on print.
  switches.intro = !pdf && cover_enabled && is_component_enabled(settings, "document_intro");
  switches.cover = pdf && cover_enabled && is_component_enabled(settings, "cover");
  return switches;
}

// A missing key gives the empty string, which the callers treat as unset and fall through to their
// next source.
std::string metadata_value(const ast::Metadata& metadata, const std::string& key) {
  const auto found = metadata.find(key);
  return found == metadata.end() ? std::string() : found->second;
}

std::string render_screen_header(const ast::Document& document, const Templates& templates,
                                 const SidecarRenderHints& settings, const AssetResolver& resolver,
                                 FillBudget& budget) {
  // The cover's metadata when it has any, otherwise the document's.
  const ast::Metadata& metadata = title_block_metadata(document);
  // A non-empty setting wins even when it resolves to nothing.

  std::string left = !settings.header_left.empty()
                         ? resolve_placeholder(settings.header_left, document, settings, budget)
                         : metadata_value(metadata, "HeaderLeft");

  std::string center;
  if (!settings.header_center.empty()) {
    center = resolve_placeholder(settings.header_center, document, settings, budget);
  } else {
    center = metadata_value(metadata, "HeaderCenter");
    // The centre falls back to the effective title, so it is empty only when there is no title
    // either.
    if (center.empty()) center = effective_title(document);
  }

  std::string right;
  if (!settings.header_right.empty()) {
    right = resolve_placeholder(settings.header_right, document, settings, budget);
  } else {
    right = metadata_value(metadata, "HeaderRight");
    if (right.empty()) right = metadata_value(metadata, "Version");
  }

  const std::string logo =
      !settings.header_logo.empty() ? settings.header_logo : metadata_value(metadata, "HeaderSvgSrc");

  // The header template is filled only if one of the four has content, e.g. not for an untitled
  // document with no metadata.
  if (left.empty() && center.empty() && right.empty() && logo.empty()) return {};
  // The logo path is passed through maybe_embed_src before escaping, and every value is escaped
  // before it goes into the template.
  return tpl(templates.header,
             {
                 {"{HEADER_SVG_SRC}", escape_html(maybe_embed_src(resolver, logo))},
                 {"{HEADER_LEFT}", escape_html(left)},
                 {"{HEADER_CENTER}", escape_html(center)},
                 {"{HEADER_RIGHT}", escape_html(right)},
             },
             budget);
}

// The print style sheet: `pdf.css.print`, else `css.print`.
const std::string& print_css_path(const SidecarRenderHints& settings) {
  return !settings.pdf.pdf_print_css.empty() ? settings.pdf.pdf_print_css : settings.css_print;
}

std::string print_style(const ast::Document& document, const SidecarRenderHints& settings,
                        const AssetResolver& resolver, FillBudget& budget) {
  const std::string& path = print_css_path(settings);
  if (path.empty()) return {};
  std::string style = css_tag(resolver, path);
  // Example: a break level of 2 adds a print rule forcing a page break before each
  // `.scb-section.lvl-2`.
  if (settings.pdf.pdf_section_break_level) {
    style += "\n<style>\n@media print { .scb-section.lvl-";
    style += std::to_string(*settings.pdf.pdf_section_break_level);
    style += " { break-before: page; page-break-before: always; } }\n</style>";
  }
  // Margin-box CSS is only added when a print sheet is set, because an empty path returns early
  // above.
  style += render_pdf_margin_boxes_css(document, settings, budget);
  return style;
}

// A cover text, not escaped: the setting, or the metadata placeholder
// standing in for it.
std::string cover_text(const std::string& setting, std::string_view fallback_placeholder,
                       const ast::Document& document, const SidecarRenderHints& settings,
                       FillBudget& budget) {
  // Example: an empty cover_title resolves "{metadata.title}", which gives the sidecar title when
  // it is non-empty, otherwise the effective title.
  return resolve_placeholder(setting.empty() ? fallback_placeholder : setting, document, settings, budget);
}

std::string_view setting_or_default(const std::string& setting, std::string_view default_path) {
  return setting.empty() ? default_path : setting;
}

std::string cover_image(const std::string& setting, std::string_view default_path,
                        const AssetResolver& resolver) {
  return escape_html(maybe_embed_src(resolver, setting_or_default(setting, default_path)));
}

std::string render_print_cover(const ast::Document& document, const Templates& templates,
                               const SidecarRenderHints& settings, const AssetResolver& resolver,
                               FillBudget& budget) {
  return tpl(
      templates.cover,
      {
          {"{TITLE}",
           escape_html(cover_text(settings.cover_title, "{metadata.title}", document, settings, budget))},
          {"{SUBTITLE}", escape_html(cover_text(settings.cover_subtitle, "{metadata.subtitle}", document,
                                                settings, budget))},
          {"{DESCRIPTION}",
           escaped_html_with_line_breaks(
               cover_text(settings.cover_description, "{metadata.description}", document, settings, budget))},
          {"{DATE}",
           escape_html(cover_text(settings.cover_date, "{metadata.date}", document, settings, budget))},
          {"{COVER_PRODUCT_SRC}", cover_image(settings.cover_product_image, kDefaultProductImage, resolver)},
          {"{COVER_BG_SRC}", cover_image(settings.cover_background_image, kDefaultCoverBackground, resolver)},
      },
      budget);
}

// Sums the sizes first so the result is allocated once. Each fragment is then freed by swapping it
// with an empty string, which releases its buffer, whereas clear() need not.
std::string join_and_release(std::vector<std::string>& fragments) {
  std::size_t size = 0;
  for (const auto& fragment : fragments) size += fragment.size();
  std::string joined;
  joined.reserve(size);
  for (auto& fragment : fragments) {
    joined += fragment;
    std::string().swap(fragment);
  }
  return joined;
}

// Only the cover sheet is skipped when unset. The other screen sheets go to css_tag even with an
// empty path.
std::string optional_css_tag(const AssetResolver& resolver, const std::string& path) {
  return path.empty() ? std::string() : css_tag(resolver, path);
}

}  // namespace

std::vector<std::string> style_sheet_paths(const SidecarRenderHints& settings) {
  // The print path is the same one print_style uses: pdf.css.print, else css.print.
  return {settings.css_reset,  settings.css_variables, settings.css_layout,     settings.css_blocks,
          settings.css_header, settings.css_cover,     print_css_path(settings)};
}

std::vector<std::string> image_paths(const SidecarRenderHints& settings) {
  // Only the logo setting is listed. A logo taken from the title block's metadata is not.
  return {settings.header_logo,
          std::string(setting_or_default(settings.cover_product_image, kDefaultProductImage)),
          std::string(setting_or_default(settings.cover_background_image, kDefaultCoverBackground))};
}

support::Result<std::string> render_html_from_templates(const ast::Document& document,
                                                        const Templates& templates,
                                                        const SidecarRenderHints& settings,
                                                        const AssetResolver& resolver, RenderProfile profile,
                                                        FillBudget& budget) {
  const bool pdf = profile == RenderProfile::Pdf;
  const PageSwitches switches = page_switches(settings, profile);

  // The fragments are joined once into a buffer of their exact size: a
  // growing buffer would briefly need up to three times the content.
  std::vector<std::string> fragments;
  // One slot more than the nodes, for the intro.
  fragments.reserve(document.children.size() + 1);
  // The intro is pushed first, so it precedes the content.
  if (switches.intro) fragments.push_back(render_document_intro(document));
  for (const auto& node : document.children) {
    fragments.push_back(render_node(node, templates, settings, resolver, budget));
  }
  std::string content = join_and_release(fragments);

  std::string body;
  if (switches.outline) {
    const std::string_view outline_title =
        settings.outline_title.empty() ? kDefaultOutlineTitle : settings.outline_title;
    body = tpl(templates.layout,
               {
                   {"{OUTLINE_TITLE}", outline_title},
                   {"{OUTLINE}", render_outline(document.children, settings.outline_max_depth)},
                   {"{CONTENT}", content},
                   {"{BODY}", ""},
               },
               budget);
    // The content now lives inside `body`. Its own buffer is freed so both copies are not kept
    // alive.
    std::string().swap(content);
  } else {
    body = std::move(content);
  }

  const std::string header =
      switches.header ? render_screen_header(document, templates, settings, resolver, budget) : std::string();

  const std::string css_reset = css_tag(resolver, settings.css_reset);
  const std::string css_variables = css_tag(resolver, settings.css_variables);
  const std::string css_layout = css_tag(resolver, settings.css_layout);
  const std::string css_blocks = css_tag(resolver, settings.css_blocks);
  const std::string css_header = css_tag(resolver, settings.css_header);
  const std::string css_cover = optional_css_tag(resolver, settings.css_cover);
  // The print style sheet, margin boxes and section breaks only appear on the print profile.
  const std::string css_print = pdf ? print_style(document, settings, resolver, budget) : std::string();

  // A project base template without the print placeholder gets one in front
  // of its closing head tag.
  const std::string base = templates.base.find("{CSS_PRINT}") != std::string::npos
                               ? templates.base
                               : tpl(templates.base, {{"</head>", "  {CSS_PRINT}\n</head>"}}, budget);

  std::string cover;
  // The print contents are appended even when the cover is off. render_pdf_toc itself returns
  // nothing when its toc is disabled.
  if (pdf) {
    if (switches.cover) {
      cover = render_print_cover(document, templates, settings, resolver, budget);
    }
    cover += render_pdf_toc(document.children, settings);
  }

  const std::string_view scripts = pdf ? render_print_runtime_script() : std::string_view();
  const std::string title = escape_html(document.title);

  // Title, header and body must stay the first three, as the split below relies on it. The legacy
  // CSS placeholders are emptied so they never reach the page.
  const std::array<PlaceholderPair, 26> pairs = {{
      {"{TITLE}", title},
      {"{HEADER}", header},
      {"{BODY}", body},
      {"{PDF_HEADER}", ""},
      {"{PDF_FOOTER}", ""},
      {"{COVER}", cover},
      {"{CSS_RESET}", css_reset},
      {"{CSS_VARIABLES}", css_variables},
      {"{CSS_LAYOUT}", css_layout},
      {"{CSS_BLOCKS}", css_blocks},
      {"{CSS_HEADER}", css_header},
      {"{CSS_COVER}", css_cover},
      {"{CSS_PRINT}", css_print},
      {"{PROFILE_CLASS}", pdf ? "scb-profile-pdf" : "scb-profile-screen"},
      {"{CSS}", ""},
      {"{HEADER_SVG_CSS}", ""},
      {"{LAYOUT_CSS}", ""},
      {"{COVER_CSS}", ""},
      {"{SECTION_CSS}", ""},
      {"{PARAGRAPH_CSS}", ""},
      {"{LIST_CSS}", ""},
      {"{FIGURE_CSS}", ""},
      {"{CODE_BLOCK_CSS}", ""},
      {"{ADMONITION_CSS}", ""},
      {"{TABLE_CSS}", ""},
      {"{SCRIPTS}", scripts},
  }};
  // The body is released once it is in the page, and the remaining pairs
  // fill the page in place, so at most two page-sized texts exist at once.
  constexpr std::size_t pairs_up_to_body = 3;
  std::string page = tpl(base, std::span(pairs).first(pairs_up_to_body), budget);
  std::string().swap(body);
  page = tpl(std::move(page), std::span(pairs).subspan(pairs_up_to_body), budget);
  // A failed charge makes a fill return empty or emptied text rather than stopping, so the budget
  // is checked once here and its error replaces the partial page.
  if (budget.spent()) return std::unexpected(budget.exceeded_error());
  return page;
}

}  // namespace scriblon::render
