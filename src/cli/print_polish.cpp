#include "cli/print_polish.h"

#include <string_view>

namespace scriblon::cli {
namespace {

constexpr std::string_view kPolishMarker = "scb-build-pdf-polish";

// Tunes the printed table of contents, content links and the cover panel.
constexpr std::string_view kPolishBlock = R"css(
<style id="scb-build-pdf-polish">
/* Build-pdf polish: target the actual PDF TOC classes emitted by the renderer.
   The older .toc-page/.table-of-contents selectors do not catch this output. */
@media print {
  .scb-pdf-toc,
  .scb-pdf-toc * {
    -webkit-print-color-adjust: exact;
    print-color-adjust: exact;
  }

  .scb-pdf-toc {
    width: 100%;
    margin: 0;
    padding: 0;
    color: #111;
    font-family: var(--font-sans, var(--font-family-base, Arial, Helvetica, sans-serif));
    font-size: 11pt;
    text-transform: uppercase;
    break-after: page;
    page-break-after: always;
  }

  .scb-pdf-toc-title {
    margin: 0 0 13mm 0;
    color: #111 !important;
    font-size: 22pt;
    line-height: 1.1;
    font-weight: 800;
    text-align: left;
    text-transform: none;
  }

  .scb-pdf-toc-list {
    margin: 0 !important;
    padding: 0 !important;
    list-style: none !important;
  }

  .scb-pdf-toc-item {
    margin: 0 0 2.0mm 0 !important;
    padding: 0 !important;
    break-inside: avoid-page;
    page-break-inside: avoid;
  }

  .scb-pdf-toc-link,
  .scb-pdf-toc-link:visited,
  .scb-pdf-toc-link:hover,
  .scb-pdf-toc-link:active {
    display: flex;
    align-items: baseline;
    width: 100%;
    color: #111 !important;
    text-decoration: none !important;
    -webkit-text-decoration-color: transparent !important;
    text-decoration-color: transparent !important;
    line-height: 1.28;
  }

  .scb-pdf-toc-secnum {
    flex: 0 0 auto;
    min-width: 16mm;
    margin-right: 2mm;
    white-space: nowrap;
    font-weight: 700;
  }

  .scb-pdf-toc-text {
    flex: 0 1 auto;
    min-width: 0;
    word-break: break-word;
    font-weight: 700;
  }

  .scb-pdf-toc-link::after {
    content: "";
    flex: 1 1 auto;
    min-width: 6mm;
    margin-left: 2mm;
    border-bottom: 1px dotted #999;
    transform: translateY(-1.4mm);
  }

  .scb-pdf-toc-item.lvl-2 { margin-left: 8mm !important; }
  .scb-pdf-toc-item.lvl-3 { margin-left: 16mm !important; }
  .scb-pdf-toc-item.lvl-4 { margin-left: 24mm !important; }

  .scb-pdf-toc-item.lvl-1 { margin-top: 3.0mm !important; }
  .scb-pdf-toc-item.lvl-1:first-of-type { margin-top: 0 !important; }

  .scb-content a,
  .scb-content a:visited {
    color: #111 !important;
    text-decoration: none !important;
  }
}

/* Cover polish: extend only the bottom black information panel.
   Do not touch/replace the product image asset. */
.scb-cover::after,
.cover::after {
  content: "";
  position: absolute;
  left: 0;
  right: 0;
  bottom: 0;
  height: 62mm;
  background: #161616;
  z-index: 1;
  pointer-events: none;
}

.scb-cover .cover-description,
.cover .cover-description {
  z-index: 3;
}

.scb-cover .cover-date,
.cover .cover-date {
  right: 0;
  bottom: 11mm;
  width: 36mm;
  min-height: 9mm;
  padding: 2.2mm 4mm 1.8mm 4mm;
  border-radius: 2mm 0 0 2mm;
  background: #e5fe27;
  text-align: center;
  line-height: 1.1;
  z-index: 4;
}
</style>
)css";

// Gives the printed cover the first page alone, as the containing block of
// the panel above, and keeps its texts clear of the panel: they end above its
// 62mm, the product image takes at most a quarter of the page, the background
// lies behind everything, and the date sits on the panel's right edge (a
// short text that is not broken inside a word, whatever the page breaks; its
// badge widens to the date's longest word).
// Inserted directly after the block above, with it. The polish comes after
// every project style sheet, so a project's own cover rules must win: the
// selectors weigh nothing, or one element type where an image must beat a
// plain `img` rule. Only a background the page carries (embedded or remote)
// is stretched: a missing one would print as a broken-image frame.
// The body's top margin would push a page-high cover onto a second page.
// The contents title's letters rise above its tight line box: at the top of
// the page after the cover they reach into the cover's page, where the print
// engine draws them out of sight, and the PDF's bookmark then repeats the
// title. Nothing above the page's top prints, so it is clipped there.
constexpr std::string_view kCoverPageBlock = R"css(<style id="scb-build-pdf-cover-page">
@media print {
  :where(body:has(> .scb-cover:first-child, > .cover:first-child)) {
    margin-top: 0;
  }

  :where(.scb-cover, .cover) {
    position: relative;
    isolation: isolate;
    box-sizing: border-box;
    min-height: 100vh;
    padding-bottom: 62mm;
    break-after: page;
    page-break-after: always;
  }

  :where(.scb-cover, .cover) > img:where(.scb-cover-bg:is([src^="data:"], [src*="//"])) {
    position: absolute;
    inset: 0;
    z-index: -1;
    width: 100%;
    max-width: none;
    height: 100%;
    object-fit: cover;
  }

  :where(.scb-cover, .cover) > img:where(.scb-cover-product) {
    max-width: 100%;
    max-height: 25vh;
    object-fit: contain;
  }

  :where(.scb-cover, .cover) :where(.cover-description) {
    position: relative;
  }

  :where(.scb-cover, .cover) :where(.cover-date) {
    position: absolute;
    min-width: min-content;
    overflow-wrap: normal;
  }

  :where(:is(.scb-cover, .cover) + .scb-pdf-toc > .scb-pdf-toc-title) {
    clip-path: inset(0 -100vw -100vh);
  }
}
</style>
)css";

// Keeps everything on the printed page at full size: the print engine shrinks
// every page to the widest content and cuts what scrolls. Screen style sheets
// apply to print as well, so the rules that must undo theirs (scroll boxes,
// unbroken code lines, the side-by-side outline panel) name one class, and a
// project's print style sheet wins with a more specific selector. An image is
// narrowed through its width, as a figure's own width is an inline maximum.
// A word breaks only where it would run out of its line, so that section
// numbers and short words beside other content stay whole. Table cells may
// break anywhere, so that every table fits the page, and none claims more
// than 60% of the page when the columns share its width, so that a long cell
// leaves the short ones their words. In a table of three to six columns,
// where two long cells would still squeeze the short ones, each column keeps
// room for a word of about ten characters, and six such columns still fit
// the page. A heading, and a caption above a table or code, stays with what
// follows it. A figure stays with its caption: its image leaves the caption
// room, and as the figure is a column no taller than the page, the image
// gives up as much height as a longer caption needs (not where the figure
// is itself an item of a flex box: there the print engine does not shrink
// it). The image keeps its width and its place at the start, or between its
// auto margins. A figure that opens its section shares its page with the
// heading kept before it, whose height no rule can know: its column leaves
// room for a heading of about four lines.
constexpr std::string_view kPageFitBlock = R"css(<style id="scb-build-pdf-page-fit">
@media print {
  :where(body) {
    overflow-wrap: break-word;
  }

  :where(td, th) {
    overflow-wrap: anywhere;
    max-width: 60vw;
  }

  :where(table:has(tr > :nth-child(3)):not(:has(tr > :nth-child(7)))) :where(td, th) {
    min-width: min(8em, 14vw);
  }

  .scb-pre,
  .scb-code {
    overflow: visible;
    white-space: pre-wrap;
  }

  .scb-table-scroll {
    overflow: visible;
  }

  :where(img:not(.scb-cover img, .cover img)) {
    width: calc-size(auto, min(size, 100%));
    max-height: 100vh;
    object-fit: contain;
    break-inside: avoid;
  }

  .scb-layout {
    grid-template-columns: minmax(0, 1fr);
  }

  .scb-outline,
  .scb-outline-nav {
    position: static;
    max-height: none;
    overflow: visible;
  }

  :where(.scb-outline) details::details-content {
    content-visibility: visible;
  }

  :where(h1, h2, h3, h4, h5, h6, .scb-table-caption, .scb-codeblock-caption) {
    break-after: avoid;
    break-inside: avoid;
  }

  :where(figure) {
    break-inside: avoid;
  }

  :where(figure:has(figcaption)) {
    display: flex;
    flex-direction: column;
    max-height: 100vh;
  }

  :where(figure:has(figcaption) img) {
    align-self: start;
    min-height: 0;
    max-height: calc(100vh - 5em);
  }

  :where(:is(h1, h2, h3, h4, h5, h6) + * > figure:first-child, :is(h1, h2, h3, h4, h5, h6) + figure):where(:has(figcaption)) {
    max-height: calc(100vh - 9em);
  }
}
</style>
)css";

}  // namespace

std::string polish_pdf_ready_html(std::string page) {
  if (page.find(kPolishMarker) != std::string::npos) return page;
  const std::size_t head_end = page.rfind("</head>");
  static const std::string blocks = std::string(kPolishBlock).append(kCoverPageBlock).append(kPageFitBlock);
  page.insert(head_end == std::string::npos ? page.size() : head_end, blocks);
  return page;
}

}  // namespace scriblon::cli
