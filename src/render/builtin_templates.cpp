/*
 * Holds the default HTML for each page part as raw string literals and copies all eleven into a
 * Templates value. The base template is the outer page, with slots for style blocks, cover,
 * header, body and scripts; the other ten are pieces such as sections, paragraphs, lists and
 * tables. Names in braces, such as {TITLE}, are placeholder slots. Raw literals keep quotes,
 * indentation and line feeds exactly, so any edit to the text shows in the output.
 */
#include "render/builtin_templates.h"

#include <string>

namespace scriblon::render {

// Only the base template ends with a line feed; the others end with their
// last closing tag.

const std::string_view kBuiltinBaseTemplate = R"tpl(<!doctype html>
<html lang="en">
<head>
  <meta charset="utf-8"/>
  <meta name="viewport" content="width=device-width, initial-scale=1"/>
  <title>{TITLE}</title>
  {CSS_RESET}
  {CSS_VARIABLES}
  {CSS_LAYOUT}
  {CSS_BLOCKS}
  {CSS_HEADER}
  {CSS_COVER}
  {CSS_PRINT}
</head>
<body>
  {COVER}
  {HEADER}
  {BODY}
  {SCRIPTS}
</body>
</html>
)tpl";

// An outline sidebar beside the main content, each with its own slot.
const std::string_view kBuiltinLayoutTemplate = R"tpl(<div class="scb-shell">
  <div class="scb-layout">
    <aside class="scb-outline">
      <div class="scb-outline-title">{OUTLINE_TITLE}</div>
      <nav class="scb-outline-nav">
        {OUTLINE}
      </nav>
    </aside>

    <main class="scb-content">
      {CONTENT}
    </main>
  </div>
</div>)tpl";

// A logo image and three text slots, left, centre and right.
const std::string_view kBuiltinHeaderTemplate = R"tpl(<header class="scb-header" id="header">
  <div class="scb-header-inner">
    <img class="scb-header-logo" src="{HEADER_SVG_SRC}" alt=""/>
    <div class="scb-header-text">
      <div class="scb-header-left">{HEADER_LEFT}</div>
      <div class="scb-header-center">{HEADER_CENTER}</div>
      <div class="scb-header-right">{HEADER_RIGHT}</div>
    </div>
  </div>
</header>)tpl";

// Carries the id "cover" and print classes that put a page break after it.
const std::string_view kBuiltinCoverTemplate =
    R"tpl(<section class="scb-cover scb-print-cover scb-print-page-break-after" id="cover" data-scb-block="cover">
  <img class="scb-cover-bg" src="{COVER_BG_SRC}" alt=""/>
  <img class="scb-cover-product" src="{COVER_PRODUCT_SRC}" alt=""/>

  <div class="cover-title">{TITLE}</div>
  <div class="cover-subtitle">{SUBTITLE}</div>
  <div class="cover-description">{DESCRIPTION}</div>
  <div class="cover-date">{DATE}</div>
</section>)tpl";

// {LEVEL} sits in class names and a data attribute, and {HLEVEL} sets the heading tag separately;
// {ANCHOR} and {SECNUM} each appear both in an attribute and elsewhere, so one value must fit
// every place it lands.
const std::string_view kBuiltinSectionTemplate =
    R"tpl(<section class="scb-section lvl-{LEVEL} scb-print-block scb-print-section scb-print-section-lvl-{LEVEL}" id="{ANCHOR}" data-scb-block="section" data-scb-level="{LEVEL}" data-scb-anchor="{ANCHOR}" data-scb-secnum="{SECNUM}">
  <h{HLEVEL} class="scb-section-title">
    <span class="scb-secnum">{SECNUM}</span>
    <span class="scb-title">{TITLE}</span>
  </h{HLEVEL}>
  <div class="scb-section-body">
    {CONTENT}
  </div>
</section>)tpl";

// A single line with no trailing line feed.
const std::string_view kBuiltinParagraphTemplate = R"tpl(<p class="scb-paragraph">{TEXT}</p>)tpl";

// {TAG} opens and closes the element, so both ends always carry the same tag name.
const std::string_view kBuiltinListTemplate = R"tpl(<{TAG} class="scb-list {LIST_CLASS}">
{ITEMS}
</{TAG}>)tpl";

// {WIDTH_ATTR} follows alt with no space, so its value must bring its own leading space or be
// empty.
const std::string_view kBuiltinFigureTemplate = R"tpl(<figure class="scb-figure">
  <img class="scb-figure-img" src="{SRC}" alt="{ALT}"{WIDTH_ATTR}/>
  {CAPTION}
</figure>)tpl";

// {LANGUAGE} becomes part of a class name on the code element.
const std::string_view kBuiltinCodeBlockTemplate = R"tpl(<div class="scb-codeblock">
  {CAPTION}
  <pre class="scb-pre"><code class="scb-code language-{LANGUAGE}">{CONTENT}</code></pre>
</div>)tpl";

// {LEVEL} here picks an admonition class, not a section level.
const std::string_view kBuiltinAdmonitionTemplate =
    R"tpl(<aside class="scb-admonition scb-admonition-{LEVEL}">
  <div class="scb-admonition-title">{TITLE}</div>
  <div class="scb-admonition-body">{CONTENT}</div>
</aside>)tpl";

// The table sits in a scroll wrapper below its caption slot.
const std::string_view kBuiltinTableTemplate = R"tpl(<div class="scb-table">
  {CAPTION}
  <div class="scb-table-scroll">
    {TABLE}
  </div>
</div>)tpl";

// Each field is its own std::string copy, so a caller can change one without touching the
// constants.
Templates builtin_templates() {
  return Templates{
      .base = std::string(kBuiltinBaseTemplate),
      .layout = std::string(kBuiltinLayoutTemplate),
      .header = std::string(kBuiltinHeaderTemplate),
      .cover = std::string(kBuiltinCoverTemplate),
      .section = std::string(kBuiltinSectionTemplate),
      .paragraph = std::string(kBuiltinParagraphTemplate),
      .list = std::string(kBuiltinListTemplate),
      .figure = std::string(kBuiltinFigureTemplate),
      .code_block = std::string(kBuiltinCodeBlockTemplate),
      .admonition = std::string(kBuiltinAdmonitionTemplate),
      .table = std::string(kBuiltinTableTemplate),
  };
}

}  // namespace scriblon::render
