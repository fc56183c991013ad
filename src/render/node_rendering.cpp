/*
 * Turns document tree nodes into HTML: render_node picks a branch by node kind, checks that kind's
 * component switch in the sidecar render hints, and fills the matching template through tpl with
 * values escaped here. Sections and admonitions render their children first through
 * render_children, so every node in the tree charges the one FillBudget passed down. List items
 * are written straight as HTML rather than through a template, and paragraph and list-item text
 * goes through render_inline_text for escaping, line breaks and links.
 */
#include "render/node_rendering.h"

#include <string_view>
#include <type_traits>

#include "render/assets.h"
#include "render/component_switches.h"
#include "render/escape_html.h"
#include "render/inline_text.h"
#include "render/placeholders.h"
#include "render/section_anchor.h"
#include "render/sidecar_render_hints.h"
#include "render/table.h"
#include "render/templates.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

struct FirstLineSplit {
  std::string_view first;
  std::string_view rest;
};

// Splits at the first line feed, which belongs to neither part.
std::optional<FirstLineSplit> split_first_line(std::string_view text) {
  const auto line_feed = text.find('\n');
  // Example: "a\nb\nc" gives first "a" and rest "b\nc". Text with no line feed gives no split, and
  // callers then treat the whole text as the first line.
  if (line_feed == std::string_view::npos) return std::nullopt;
  return FirstLineSplit{text.substr(0, line_feed), text.substr(line_feed + 1)};
}

// The text's first line, in bold when asked, then its other lines.
void append_text_with_first_line(std::string& out, std::string_view text, bool strong_first_line) {
  const auto split = split_first_line(text);
  // Only the first line is wrapped in strong; the rest follows a "<br/>\n", and its own line feeds
  // are left to render_inline_text.
  if (strong_first_line) out += "<strong>";
  out += render_inline_text(split ? split->first : text);
  if (strong_first_line) out += "</strong>";
  if (split) {
    out += "<br/>\n";
    out += render_inline_text(split->rest);
  }
}

// Writes one li element and, recursively, its nested items; nesting always uses a bullet-list ul
// whatever the outer list kind, and nested items never get a bold first line.
void append_list_item(std::string& out, const ast::ListItemNode& item, bool strong_first_line) {
  out += "<li>";
  append_text_with_first_line(out, item.text, strong_first_line);
  if (!item.children.empty()) {
    out += "\n<ul class=\"scb-list scb-bullet-list\">\n";
    for (const auto& child : item.children) append_list_item(out, child, false);
    out += "</ul>\n";
  }
  out += "</li>\n";
}

std::string render_children(const std::vector<ast::Node>& children, const Templates& templates,
                            const SidecarRenderHints& settings, const AssetResolver& resolver,
                            FillBudget& budget) {
  std::string out;
  // Each child charges the same budget, so a deep tree spends it cumulatively.
  for (const auto& child : children) out += render_node(child, templates, settings, resolver, budget);
  return out;
}

std::string heading_level(std::uint8_t level) {
  // Levels 1 to 4 map to h2 to h5; 0 and anything above 4 give 6. Example: level 2 gives "3",
  // level 9 gives "6".
  return std::to_string(level >= 1 && level <= 4 ? level + 1 : 6);
}

std::string render_section(const ast::SectionNode& section, const Templates& templates,
                           const SidecarRenderHints& settings, const AssetResolver& resolver,
                           FillBudget& budget) {
  // Children are rendered before the switch is checked, so a switched-off section returns its
  // children's HTML with no heading or wrapper.
  std::string content = render_children(section.children, templates, settings, resolver, budget);
  if (!is_component_enabled(settings, "section")) return content;
  // CONTENT is already HTML and goes in unescaped, and LEVEL is a plain number; anchor, number and
  // title are escaped.
  return tpl(templates.section,
             {
                 {"{LEVEL}", std::to_string(section.level)},
                 {"{ANCHOR}", escape_html(section_anchor(section))},
                 {"{HLEVEL}", heading_level(section.level)},
                 {"{SECNUM}", escape_html(section.number)},
                 {"{TITLE}", escape_html(section.title)},
                 {"{CONTENT}", content},
             },
             budget);
}

// Items of a bullet list are bold only when they carry nested items;
// ordered-list items never are.
std::string render_list(const std::vector<ast::ListItemNode>& items, bool ordered, const Templates& templates,
                        const SidecarRenderHints& settings, FillBudget& budget) {
  std::string rendered_items;
  // With list_item switched off, ITEMS stays empty but the list template is still filled, so an
  // empty list wrapper is written.
  if (is_component_enabled(settings, "list_item")) {
    for (const auto& item : items) {
      append_list_item(rendered_items, item, !ordered && !item.children.empty());
    }
  }
  return tpl(templates.list,
             {
                 {"{TAG}", ordered ? "ol" : "ul"},
                 {"{LIST_CLASS}", ordered ? "scb-ordered-list" : "scb-bullet-list"},
                 {"{ITEMS}", rendered_items},
                 {"{CONTENT}", ""},
             },
             budget);
}

std::string render_figure(const ast::FigureNode& figure, const Templates& templates,
                          const AssetResolver& resolver, FillBudget& budget) {
  // The source goes through maybe_embed_src before escaping; that one result fills both SRC and
  // FIGURE_SRC, as one alt fills ALT and FIGURE_ALT.
  const std::string src = escape_html(maybe_embed_src(resolver, figure.src));
  const std::string alt = figure.alt ? escape_html(*figure.alt) : std::string();
  // Example: a width of 50% gives the attribute text style="max-width:50%;" with a leading space;
  // no width gives an empty string.
  const std::string width_attr =
      figure.width ? " style=\"max-width:" + escape_html(*figure.width) + ";\"" : std::string();
  const std::string caption = figure.caption ? escape_html(*figure.caption) : std::string();
  // CAPTION takes the whole figcaption element, FIGURE_CAPTION only the escaped text; both are
  // empty without a caption.
  const std::string caption_element =
      figure.caption ? "<figcaption class=\"scb-figure-caption\">" + caption + "</figcaption>"
                     : std::string();
  return tpl(templates.figure,
             {
                 {"{SRC}", src},
                 {"{ALT}", alt},
                 {"{WIDTH_ATTR}", width_attr},
                 {"{CAPTION}", caption_element},
                 {"{FIGURE_SRC}", src},
                 {"{FIGURE_ALT}", alt},
                 {"{FIGURE_CAPTION}", caption},
             },
             budget);
}

std::string render_admonition(const ast::AdmonitionNode& admonition, const Templates& templates,
                              const SidecarRenderHints& settings, const AssetResolver& resolver,
                              FillBudget& budget) {
  // The level is lower-cased before escaping for LEVEL, while TITLE comes from admonition_title,
  // which may return the level in its original case.
  const std::string content = render_children(admonition.children, templates, settings, resolver, budget);
  return tpl(templates.admonition,
             {
                 {"{LEVEL}", escape_html(support::to_lower(admonition.level))},
                 {"{CONTENT}", content},
                 {"{TITLE}", escape_html(admonition_title(admonition))},
             },
             budget);
}

}  // namespace

std::string render_node(const ast::Node& node, const Templates& templates, const SidecarRenderHints& settings,
                        const AssetResolver& resolver, FillBudget& budget) {
  // Every branch but sections and covers checks its own component switch first and returns an
  // empty string when it is off, so nothing is charged to the budget for that node.
  return std::visit(
      [&](const auto& value) -> std::string {
        using Kind = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Kind, ast::SectionNode>) {
          // A switched-off section still shows its children.
          return render_section(value, templates, settings, resolver, budget);
        } else if constexpr (std::is_same_v<Kind, ast::ParagraphNode>) {
          if (!is_component_enabled(settings, "paragraph")) return {};
          return render_paragraph(value, templates, budget);
        } else if constexpr (std::is_same_v<Kind, ast::BulletListNode>) {
          if (!is_component_enabled(settings, "bullet_list")) return {};
          return render_list(value.items, false, templates, settings, budget);
        } else if constexpr (std::is_same_v<Kind, ast::OrderedListNode>) {
          if (!is_component_enabled(settings, "ordered_list")) return {};
          return render_list(value.items, true, templates, settings, budget);
        } else if constexpr (std::is_same_v<Kind, ast::ListItemNode>) {
          if (!is_component_enabled(settings, "list_item")) return {};
          // A list item met on its own always gets a bold first line and is written directly,
          // without a template and without charging the budget.
          return render_list_item(value, true);
        } else if constexpr (std::is_same_v<Kind, ast::CoverNode>) {
          // The page's cover comes from the document and the settings.
          return {};
        } else if constexpr (std::is_same_v<Kind, ast::FigureNode>) {
          if (!is_component_enabled(settings, "figure")) return {};
          return render_figure(value, templates, resolver, budget);
        } else if constexpr (std::is_same_v<Kind, ast::CodeBlockNode>) {
          if (!is_component_enabled(settings, "code_block")) return {};
          return render_code_block(value, templates, budget);
        } else if constexpr (std::is_same_v<Kind, ast::TableNode>) {
          if (!is_component_enabled(settings, "table")) return {};
          return render_table(value, templates, budget);
        } else {
          // A variant alternative added without a branch of its own stops compilation here.
          static_assert(std::is_same_v<Kind, ast::AdmonitionNode>);
          // Switching an admonition off drops its children too.
          if (!is_component_enabled(settings, "admonition")) return {};
          return render_admonition(value, templates, settings, resolver, budget);
        }
      },
      static_cast<const ast::NodeVariant&>(node));
}

std::string render_paragraph(const ast::ParagraphNode& paragraph, const Templates& templates,
                             FillBudget& budget) {
  std::string body;
  // Only a paragraph with a line feed gets its first line in bold; example: "Note\nText" renders
  // Note in strong, while "Note" alone stays plain.
  const bool multi_line = paragraph.text.find('\n') != std::string::npos;
  append_text_with_first_line(body, paragraph.text, multi_line);
  return tpl(templates.paragraph, {{"{TEXT}", body}}, budget);
}

std::string render_list_item(const ast::ListItemNode& item, bool strong_first_line) {
  std::string out;
  append_list_item(out, item, strong_first_line);
  return out;
}

std::string render_code_block(const ast::CodeBlockNode& code_block, const Templates& templates,
                              FillBudget& budget) {
  // The caption div is written only when a caption exists; without a language the block is
  // labelled "plain".
  const std::string caption = code_block.caption ? "<div class=\"scb-codeblock-caption\">" +
                                                       escape_html(*code_block.caption) + "</div>"
                                                 : std::string();
  const std::string language = code_block.language ? escape_html(*code_block.language) : std::string("plain");
  const std::string content = escape_html(code_block.content);
  // CONTENT and CODE receive the same escaped source.
  return tpl(templates.code_block,
             {
                 {"{CAPTION}", caption},
                 {"{LANGUAGE}", language},
                 {"{CONTENT}", content},
                 {"{CODE}", content},
             },
             budget);
}

std::string admonition_title(const ast::AdmonitionNode& admonition) {
  // A title hint wins only when it is a string that is non-empty after trimming; example: "
  // Careful  " gives "Careful", while a blank, missing or non-string hint gives the level
  // unchanged. Callers escape the result.
  if (admonition.render_hints) {
    const auto hint = admonition.render_hints->find("title");
    if (hint != admonition.render_hints->end() && hint->second.is_string()) {
      const std::string_view title = support::trim(hint->second.get_ref<const std::string&>());
      if (!title.empty()) return std::string(title);
    }
  }
  return admonition.level;
}

}  // namespace scriblon::render
