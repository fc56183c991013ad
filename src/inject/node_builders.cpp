/*
 * Turns injection entries into document nodes and places them. builder_for maps an entry type to a
 * builder. Each builder checks the fields its kind requires, fills the node's fields, render hints
 * and id, and hands the node to placement. A missing required field fails outright instead of
 * going through the reporter, so lenient mode does not skip it.
 */
#include "inject/node_builders.h"

#include "inject/admonition_types.h"
#include "inject/injected_admonition.h"
#include "inject/injected_ids.h"
#include "inject/inline_table.h"
#include "inject/placement.h"
#include "inject/range_wrap.h"
#include "inject/render_hints.h"

namespace scriblon::inject {
namespace {

support::Result<void> build_admonition(EditableSection& section, const InjectionSpec& entry,
                                       std::size_t index, const ProblemReporter& reporter) {
  // A complete range pair turns the admonition injection into a wrap of existing blocks, and text
  // and placement selectors are then unused.
  if (const auto range = entry.target.range_pair()) {
    return wrap_block_range_as_admonition(section, entry, index, range->first, range->second, reporter);
  }
  ast::AdmonitionNode admonition = injected_admonition(entry, index);
  // text becomes the only child, a paragraph with id inj-{index}-p0; without text the admonition
  // has no children.
  if (entry.text)
    admonition.children.emplace_back(ast::ParagraphNode{*entry.text, admonition_text_id(index)});
  // after_block outranks prepend for new admonitions only.
  if (entry.target.after_block) {
    return insert_after_block(section, std::move(admonition), *entry.target.after_block, reporter);
  }
  // Otherwise insert_node applies its own order, in which prepend comes first.
  return insert_node(section, std::move(admonition), entry.target, reporter);
}

support::Result<void> build_code_block(EditableSection& section, const InjectionSpec& entry,
                                       std::size_t index, const ProblemReporter& reporter) {
  // content is used when present, and code only when content is absent.
  const auto& content = entry.content ? entry.content : entry.code;
  if (!content) return support::fail("code_block injection requires content or code");
  ast::CodeBlockNode code_block;
  code_block.language = entry.language;
  code_block.content = *content;
  code_block.caption = entry.caption;
  code_block.render_hints = value_to_render_hints(entry.render_hints);
  code_block.node_id = injected_node_id(entry, index);
  return insert_node(section, std::move(code_block), entry.target, reporter);
}

support::Result<void> build_table(EditableSection& section, const InjectionSpec& entry, std::size_t index,
                                  const ProblemReporter& reporter) {
  // Sources are tried in this order: data_source, then csv, then headers together with rows. The
  // first one present wins even when later ones are also given.
  ast::TableNode table;
  if (entry.data_source) {
    table.data_source = *entry.data_source;
    table.columns = entry.columns;
  } else if (entry.csv) {
    // The csv's first non-blank line becomes the columns and the rest become stored data; a parse
    // failure fails the entry.
    auto parsed = parse_inline_table(*entry.csv);
    if (!parsed) return std::unexpected(parsed.error());
    table.data_source = rows_to_table_data(parsed->body);
    table.columns = std::move(parsed->header);
  } else if (entry.headers && entry.rows) {
    table.data_source = rows_to_table_data(*entry.rows);
    table.columns = entry.headers;
  } else {
    return support::fail("table injection requires data_source, csv, or headers+rows");
  }
  table.caption = entry.caption;
  table.render_hints = value_to_render_hints(entry.render_hints);
  table.node_id = injected_node_id(entry, index);
  return insert_node(section, std::move(table), entry.target, reporter);
}

support::Result<void> build_figure(EditableSection& section, const InjectionSpec& entry, std::size_t index,
                                   const ProblemReporter& reporter) {
  if (!entry.src) return support::fail("figure injection requires src");
  ast::FigureNode figure;
  figure.src = *entry.src;
  figure.alt = entry.alt;
  figure.caption = entry.caption;
  figure.width = entry.width;
  // alignment is added to the render hints under the key "alignment".
  figure.render_hints = merge_extra_hints(entry.render_hints, "alignment", entry.alignment);
  figure.node_id = injected_node_id(entry, index);
  return insert_node(section, std::move(figure), entry.target, reporter);
}

support::Result<void> build_paragraph(EditableSection& section, const InjectionSpec& entry, std::size_t index,
                                      const ProblemReporter& reporter) {
  if (!entry.text) return support::fail("paragraph injection requires text");
  // The generated id here is inj-paragraph-{index}, unlike the inj-{index}-p0 given to admonition
  // text.
  return insert_node(section, ast::ParagraphNode{*entry.text, injected_node_id(entry, index)}, entry.target,
                     reporter);
}

}  // namespace

// Admonition types are checked first, the three code spellings share one builder, and any other
// type gives nullptr.
NodeBuilder builder_for(std::string_view type) {
  if (is_admonition_type(type)) return build_admonition;
  if (type == "code" || type == "code_block" || type == "codeblock") return build_code_block;
  if (type == "table") return build_table;
  if (type == "figure") return build_figure;
  if (type == "paragraph") return build_paragraph;
  return nullptr;
}

}  // namespace scriblon::inject
