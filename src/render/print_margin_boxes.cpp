/*
 * Builds the style element that puts running headers and footers into Chrome's @page margin boxes.
 * render_pdf_margin_boxes_css fills the six box texts, the header ones only when the header switch
 * is on and the footer ones only when the footer switch is on. Each text is then turned into a CSS
 * content value by css_content_expr, which splits out "{page}" and "{pages}" as counters and
 * quotes the rest through css_string_escape. A box with no text gets "none", and the closing @page
 * :first rule blanks all six boxes on the cover.
 */
#include "render/print_margin_boxes.h"

#include <array>

#include "render/placeholders.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

// The header defaults are metadata placeholders, filled through resolve_placeholder; the footer
// default keeps its page tokens for css_content_expr.
constexpr std::string_view kDefaultHeaderLeft = "{metadata.author}";
constexpr std::string_view kDefaultHeaderCenter = "{metadata.title}";
constexpr std::string_view kDefaultHeaderRight = "{metadata.version}";
constexpr std::string_view kDefaultFooterRight = "Page {page} / {pages}";

// Neither token is a prefix of the other ("{page}" has "}" where "{pages}" has "s"), so at most
// one of them can start at a given position.
constexpr std::string_view kPageToken = "{page}";
constexpr std::string_view kPagesToken = "{pages}";

constexpr std::string_view kStyleOpen =
    "\n<style>\n"
    "/* Stage-D: Chrome/Chromium @page margin-box header/footer.\n"
    "   The cover page suppresses all margin boxes. */\n"
    "@page {\n";
// Each tail opens with "; " and ends with "}", closing the box rule that the loop opens right
// after the content value.
constexpr std::string_view kTopBoxStyle =
    "; font-size: 8.5pt; color: #666; vertical-align: bottom; padding-bottom: 3mm; }\n";
constexpr std::string_view kBottomBoxStyle =
    "; font-size: 8.5pt; color: #666; vertical-align: top; padding-top: 3mm; }\n";
constexpr std::string_view kStyleClose =
    "}\n"
    "@page :first {\n"
    "  @top-left { content: none; }\n"
    "  @top-center { content: none; }\n"
    "  @top-right { content: none; }\n"
    "  @bottom-left { content: none; }\n"
    "  @bottom-center { content: none; }\n"
    "  @bottom-right { content: none; }\n"
    "}\n"
    "</style>";

// Only an empty setting falls back; a setting of spaces is kept and later becomes "none".
std::string_view or_default(const std::string& setting, std::string_view fallback) {
  return setting.empty() ? fallback : std::string_view(setting);
}

// Parts of a content value are separated by single spaces.
void append_part(std::string& out, std::string_view part) {
  // The first part gets no leading space.
  if (!out.empty()) out += ' ';
  out += part;
}

void append_quoted(std::string& out, std::string_view text) {
  // The text is escaped before the quotes are added, so a quote inside the text cannot end the
  // string early.
  append_part(out, "\"" + css_string_escape(text) + "\"");
}

}  // namespace

std::string render_pdf_margin_boxes_css(const ast::Document& document, const SidecarRenderHints& settings,
                                        FillBudget& budget) {
  const PdfRenderHints& pdf = settings.pdf;
  // Comparing an optional with true treats an unset switch as off.
  const bool top = pdf.pdf_header_enabled == true;
  const bool bottom = pdf.pdf_footer_enabled == true;
  // With both switches off the page gets no style element at all.
  if (!top && !bottom) return {};

  const auto resolve = [&](std::string_view text) {
    return resolve_placeholder(text, document, settings, budget);
  };
  // The slots follow kBoxes' order, and a disabled side's slots stay empty, so css_content_expr
  // writes "none" for them.
  std::array<std::string, 6> texts;
  if (top) {
    texts[0] = resolve(or_default(pdf.pdf_header_left, kDefaultHeaderLeft));
    texts[1] = resolve(or_default(pdf.pdf_header_center, kDefaultHeaderCenter));
    texts[2] = resolve(or_default(pdf.pdf_header_right, kDefaultHeaderRight));
  }
  if (bottom) {
    // The left and centre footer boxes have no default text.
    texts[3] = resolve(pdf.pdf_footer_left);
    texts[4] = resolve(pdf.pdf_footer_center);
    // The default page counter text is used as is.
    texts[5] =
        pdf.pdf_footer_right.empty() ? std::string(kDefaultFooterRight) : resolve(pdf.pdf_footer_right);
  }

  // Indices 0 to 2 are the top boxes, which is what the box < 3 test relies on.
  static constexpr std::array<std::string_view, 6> kBoxes = {"top-left",    "top-center",    "top-right",
                                                             "bottom-left", "bottom-center", "bottom-right"};
  std::string out(kStyleOpen);
  for (std::size_t box = 0; box < kBoxes.size(); ++box) {
    out.append("  @").append(kBoxes[box]).append(" { content: ");
    out.append(css_content_expr(texts[box]));
    out.append(box < 3 ? kTopBoxStyle : kBottomBoxStyle);
  }
  out.append(kStyleClose);
  return out;
}

std::string css_content_expr(std::string_view text) {
  // A text of white space only suppresses the box instead of printing blanks.
  if (support::trim(text).empty()) return "none";

  std::string out;
  // Each token's next occurrence is searched again only once the scan has
  // passed it, so many tokens cost one pass over the text.
  std::size_t next_page = text.find(kPageToken);
  std::size_t next_pages = text.find(kPagesToken);
  std::size_t pos = 0;
  // Example: "Page {page} / {pages}" gives "Page " counter(page) " / " counter(pages). Token at 5,
  // pos moves to 11; the stale next_page is searched again and is npos; token at 14, pos moves to
  // 21, the end.
  while (pos < text.size()) {
    // An npos result is never searched again; a found position is only refreshed once the scan has
    // passed it.
    if (next_page != std::string_view::npos && next_page < pos) {
      next_page = text.find(kPageToken, pos);
    }
    if (next_pages != std::string_view::npos && next_pages < pos) {
      next_pages = text.find(kPagesToken, pos);
    }
    // npos is the largest size_t, so min picks whichever token is found; when both are npos, the
    // rest is plain text.
    const std::size_t token = std::min(next_page, next_pages);
    if (token == std::string_view::npos) {
      append_quoted(out, text.substr(pos));
      break;
    }
    if (token > pos) append_quoted(out, text.substr(pos, token - pos));
    // The two positions can never be equal, so this equality tells which token was found.
    const bool pages = token == next_pages;
    append_part(out, pages ? "counter(pages)" : "counter(page)");
    // Skips the whole token. When a token ends the text, the loop stops without an empty trailing
    // string.
    pos = token + (pages ? kPagesToken.size() : kPageToken.size());
  }
  return out;
}

std::string css_string_escape(std::string_view text) {
  // The output is at least as long as the input, so reserving its size avoids the first
  // reallocations.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      // A CSS string cannot hold a raw line break, so CR and LF become spaces.
      case '\n':
      case '\r': out += ' '; break;
      // Keeps "</style>" in a box text from closing the style element.
      case '<': out += "\\3c "; break;
      // The space after "\3c" ends the hex escape, so a following hex digit is not read as part of
      // it. Other bytes, multi-byte UTF-8 included, are copied unchanged.
      default: out += c;
    }
  }
  return out;
}

}  // namespace scriblon::render
