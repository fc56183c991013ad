#include "render/builtin_templates.h"

#include <string>

namespace scriblon::render {

// Only the base template ends with a line feed; the others end with their
// last closing tag.

const std::string_view builtin_base_template = R"tpl(<!doctype html>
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

const std::string_view builtin_layout_template = R"tpl(<div class="scb-shell">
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

const std::string_view builtin_header_template = R"tpl(<header class="scb-header" id="header">
  <div class="scb-header-inner">
    <img class="scb-header-logo" src="{HEADER_SVG_SRC}" alt=""/>
    <div class="scb-header-text">
      <div class="scb-header-left">{HEADER_LEFT}</div>
      <div class="scb-header-center">{HEADER_CENTER}</div>
      <div class="scb-header-right">{HEADER_RIGHT}</div>
    </div>
  </div>
</header>)tpl";

const std::string_view builtin_cover_template = R"tpl(<section class="scb-cover scb-print-cover scb-print-page-break-after" id="cover" data-scb-block="cover">
  <img class="scb-cover-bg" src="{COVER_BG_SRC}" alt=""/>
  <img class="scb-cover-product" src="{COVER_PRODUCT_SRC}" alt=""/>

  <div class="cover-title">{TITLE}</div>
  <div class="cover-subtitle">{SUBTITLE}</div>
  <div class="cover-description">{DESCRIPTION}</div>
  <div class="cover-date">{DATE}</div>
</section>)tpl";

const std::string_view builtin_section_template = R"tpl(<section class="scb-section lvl-{LEVEL} scb-print-block scb-print-section scb-print-section-lvl-{LEVEL}" id="{ANCHOR}" data-scb-block="section" data-scb-level="{LEVEL}" data-scb-anchor="{ANCHOR}" data-scb-secnum="{SECNUM}">
  <h{HLEVEL} class="scb-section-title">
    <span class="scb-secnum">{SECNUM}</span>
    <span class="scb-title">{TITLE}</span>
  </h{HLEVEL}>
  <div class="scb-section-body">
    {CONTENT}
  </div>
</section>)tpl";

const std::string_view builtin_paragraph_template = R"tpl(<p class="scb-paragraph">{TEXT}</p>)tpl";

const std::string_view builtin_list_template = R"tpl(<{TAG} class="scb-list {LIST_CLASS}">
{ITEMS}
</{TAG}>)tpl";

const std::string_view builtin_figure_template = R"tpl(<figure class="scb-figure">
  <img class="scb-figure-img" src="{SRC}" alt="{ALT}"{WIDTH_ATTR}/>
  {CAPTION}
</figure>)tpl";

const std::string_view builtin_code_block_template = R"tpl(<div class="scb-codeblock">
  {CAPTION}
  <pre class="scb-pre"><code class="scb-code language-{LANGUAGE}">{CONTENT}</code></pre>
</div>)tpl";

const std::string_view builtin_admonition_template = R"tpl(<aside class="scb-admonition scb-admonition-{LEVEL}">
  <div class="scb-admonition-title">{TITLE}</div>
  <div class="scb-admonition-body">{CONTENT}</div>
</aside>)tpl";

const std::string_view builtin_table_template = R"tpl(<div class="scb-table">
  {CAPTION}
  <div class="scb-table-scroll">
    {TABLE}
  </div>
</div>)tpl";

Templates builtin_templates() {
  return Templates{
      .base = std::string(builtin_base_template),
      .layout = std::string(builtin_layout_template),
      .header = std::string(builtin_header_template),
      .cover = std::string(builtin_cover_template),
      .section = std::string(builtin_section_template),
      .paragraph = std::string(builtin_paragraph_template),
      .list = std::string(builtin_list_template),
      .figure = std::string(builtin_figure_template),
      .code_block = std::string(builtin_code_block_template),
      .admonition = std::string(builtin_admonition_template),
      .table = std::string(builtin_table_template),
  };
}

}  // namespace scriblon::render
