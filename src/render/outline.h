#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/document.h"
#include "render/sidecar_render_hints.h"

namespace scriblon::render {

struct OutlineItem {
  std::string label;  // number, a space, title
  std::string anchor;
  std::vector<OutlineItem> children;
  std::uint8_t level = 1;  // at least 1

  friend bool operator==(const OutlineItem&, const OutlineItem&) = default;
};

struct FlatSectionItem {
  std::string number;
  std::string title;
  std::string anchor;
  std::uint8_t level = 1;  // at least 1

  friend bool operator==(const FlatSectionItem&, const FlatSectionItem&) = default;
};

// The screen outline of the top-level sections, nested by level.
std::string render_outline(const std::vector<ast::Node>& nodes, std::optional<std::uint8_t> max_depth);

// Collects the entries of `level` from `start` on, each with its deeper
// entries nested; stops at the first entry of a lower level. Returns the
// entries and the position where collecting stopped.
std::pair<std::vector<OutlineItem>, std::size_t> build_outline_tree(const std::vector<OutlineItem>& items,
                                                                    std::uint8_t level, std::size_t start);

// The <li> elements of one outline level; entries of a level below
// `open_depth` start expanded.
std::string render_outline_items(const std::vector<OutlineItem>& items, std::uint8_t open_depth);

// Appends every section among `nodes` and, after each, the sections among its
// children (pre-order).
void collect_flat_sections(const std::vector<ast::Node>& nodes, std::vector<FlatSectionItem>& out);

// The print table of contents, or the empty text when `pdf.toc.enabled` is
// false.
std::string render_pdf_toc(const std::vector<ast::Node>& nodes, const SidecarRenderHints& settings);

}  // namespace scriblon::render
