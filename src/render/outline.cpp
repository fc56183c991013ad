/*
 * Renders two listings of the document's sections. The screen outline takes only the sections in
 * the top-level node list and flattens them into OutlineItems. It then rebuilds their nesting from
 * the levels with build_outline_tree and writes nested details/summary lists, where branches whose
 * level is below the open depth start expanded. The print table of contents instead collects
 * sections at any depth in pre-order and writes one flat list, skipping entries deeper than its
 * maximum depth. Both turn a level of 0 into 1, and every label, number, title and anchor is
 * HTML-escaped.
 */
#include "render/outline.h"

#include "render/escape_html.h"
#include "render/section_anchor.h"

namespace scriblon::render {

namespace {

// With 2, only level-1 branches start open, because a branch opens when its level is below this
// value.
constexpr std::uint8_t kDefaultOpenDepth = 2;
// With 3, the print contents list sections of levels 1, 2 and 3.
constexpr std::uint8_t kDefaultTocDepth = 3;
constexpr std::string_view kDefaultTocTitle = "Contents";

// A level 0 would fail the `level >= 1` test in build_outline_tree and end the top-level loop,
// dropping every later entry.
std::uint8_t at_least_one(std::uint8_t value) { return value == 0 ? 1 : value; }

void append_outline_link(std::string& out, const OutlineItem& item) {
  out += "<a class=\"scb-outline-link\" href=\"#";
  append_escaped_html(out, item.anchor);
  out += "\">";
  append_escaped_html(out, item.label);
  out += "</a>";
}

// A leaf gets an empty spacer span where a branch has its toggle. Only branches are wrapped in
// details and summary.
void append_outline_items(std::string& out, const std::vector<OutlineItem>& items, std::uint8_t open_depth) {
  for (const OutlineItem& item : items) {
    out += "<li>";
    if (item.children.empty()) {
      out +=
          "<div class=\"scb-outline-row\"><span class=\"scb-outline-spacer\" "
          "aria-hidden=\"true\"></span>";
      append_outline_link(out, item);
      out += "</div>";
    } else {
      out += item.level < open_depth ? "<details open>" : "<details>";
      out +=
          "<summary><div class=\"scb-outline-row\"><span class=\"scb-outline-toggle\" "
          "aria-hidden=\"true\"></span>";
      append_outline_link(out, item);
      out += "</div></summary><ul>";
      // Nesting follows section levels, so this recursion is at most 255 deep.
      append_outline_items(out, item.children, open_depth);
      out += "</ul></details>";
    }
    out += "</li>";
  }
}

}  // namespace

// Sections nested inside another section's children are not looked at here. The label joins number
// and title, e.g. "2.1" and "Scope" give "2.1 Scope".
std::string render_outline(const std::vector<ast::Node>& nodes, std::optional<std::uint8_t> max_depth) {
  std::vector<OutlineItem> items;
  for (const ast::Node& node : nodes) {
    if (const auto* section = std::get_if<ast::SectionNode>(&node)) {
      items.push_back({section->number + " " + section->title,
                       section_anchor(*section),
                       {},
                       at_least_one(section->level)});
    }
  }
  // After clamping, every level is at least 1, so the level-1 pass runs through all items and the
  // returned stop position is not needed.
  const std::vector<OutlineItem> tree = build_outline_tree(items, 1, 0).first;
  // A max_depth of 0 becomes 1, so no branch starts open, since no level is below 1.
  const std::uint8_t open_depth = max_depth ? at_least_one(*max_depth) : kDefaultOpenDepth;
  return "<ul class=\"scb-outline-tree\">" + render_outline_items(tree, open_depth) + "</ul>";
}

std::pair<std::vector<OutlineItem>, std::size_t> build_outline_tree(const std::vector<OutlineItem>& items,
                                                                    std::uint8_t level, std::size_t start) {
  std::vector<OutlineItem> result;
  std::size_t pos = start;
  while (pos < items.size() && items[pos].level >= level) {
    const OutlineItem& item = items[pos++];
    // Example: levels [2, 1, 2]. The first level-2 entry is skipped, the level-1 entry becomes a
    // root, and the last entry becomes its child. A level-3 entry right under a level-1 entry is
    // skipped one call deeper, so it is dropped too.
    if (item.level > level) continue;  // no parent at this level: left out
    OutlineItem copy = item;
    // Nothing lies deeper than level 255, and level + 1 would wrap to 0.
    if (level < 255) {
      auto [children, stop] = build_outline_tree(items, static_cast<std::uint8_t>(level + 1), pos);
      copy.children = std::move(children);
      // Resume after the entries the children consumed.
      pos = stop;
    }
    result.push_back(std::move(copy));
  }
  return {std::move(result), pos};
}

std::string render_outline_items(const std::vector<OutlineItem>& items, std::uint8_t open_depth) {
  std::string out;
  append_outline_items(out, items, open_depth);
  return out;
}

void collect_flat_sections(const std::vector<ast::Node>& nodes, std::vector<FlatSectionItem>& out) {
  // Pre-order walk with an explicit stack, so a deeply nested tree cannot
  // exhaust the call stack.
  struct Frame {
    const std::vector<ast::Node>* nodes;
    std::size_t next;
  };
  std::vector<Frame> stack{{&nodes, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.nodes->size()) {
      stack.pop_back();
      continue;
    }
    // `next` is advanced before the push below, because push_back may reallocate the stack and
    // leave `frame` dangling.
    const ast::Node& node = (*frame.nodes)[frame.next++];
    if (const auto* section = std::get_if<ast::SectionNode>(&node)) {
      out.push_back(
          {section->number, section->title, section_anchor(*section), at_least_one(section->level)});
      // The children are walked next, so each section's subsections follow it before its later
      // siblings.
      stack.push_back({&section->children, 0});
    }
  }
}

std::string render_pdf_toc(const std::vector<ast::Node>& nodes, const SidecarRenderHints& settings) {
  const PdfRenderHints& pdf = settings.pdf;
  if (pdf.pdf_toc_enabled == false) return {};
  // A maximum of 0 becomes 1.
  const std::uint8_t max_depth =
      pdf.pdf_toc_max_depth ? at_least_one(*pdf.pdf_toc_max_depth) : kDefaultTocDepth;
  const std::string_view title =
      pdf.pdf_toc_title.empty() ? kDefaultTocTitle : std::string_view(pdf.pdf_toc_title);

  std::vector<FlatSectionItem> items;
  collect_flat_sections(nodes, items);

  std::string out =
      "<nav class=\"scb-pdf-toc scb-print-page-break-after\" id=\"contents\" "
      "data-scb-block=\"toc\"><h1 class=\"scb-pdf-toc-title\">";
  append_escaped_html(out, title);
  out += "</h1><ul class=\"scb-pdf-toc-list\">";
  for (const FlatSectionItem& item : items) {
    // Deep sections are collected but skipped here. A level-2 section after a skipped level-4 one
    // is still listed.
    if (item.level > max_depth) continue;
    // Level and anchor each appear twice in the item, so they are built once.
    const std::string level = std::to_string(item.level);
    const std::string anchor = escape_html(item.anchor);
    out += "<li class=\"scb-pdf-toc-item lvl-" + level + "\" data-scb-level=\"" + level +
           "\" data-scb-anchor=\"" + anchor + "\"><a class=\"scb-pdf-toc-link\" href=\"#" + anchor +
           "\"><span class=\"scb-pdf-toc-secnum\">";
    append_escaped_html(out, item.number);
    out += "</span> <span class=\"scb-pdf-toc-text\">";
    append_escaped_html(out, item.title);
    out += "</span></a></li>";
  }
  out += "</ul></nav>";
  return out;
}

}  // namespace scriblon::render
