#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ast/document.h"
#include "render/fill_budget.h"
#include "render/sidecar_render_hints.h"

namespace scriblon::render {

struct PlaceholderPair {
  std::string_view placeholder;  // never empty
  std::string_view value;
};

// Applies the pairs in order; each replaces every occurrence of its
// placeholder in the text that the earlier pairs left, left to right and
// without searching its own inserted values. Nothing is escaped. The copy of
// the template and every inserted value are charged to `budget` before they
// are built; a fill that the budget cannot pay for gives the empty text.
std::string tpl(std::string_view template_text, std::span<const PlaceholderPair> pairs, FillBudget& budget);
std::string tpl(std::string_view template_text, std::initializer_list<PlaceholderPair> pairs,
                FillBudget& budget);

// One pair's pass over `text`. The result is built in `spare`, which then
// trades places with `text`: a caller that keeps `spare` across pairs reuses
// its memory instead of allocating a new text per pair. When `budget` cannot
// pay for the inserted copies of `value`, `text` is emptied instead.
void replace_placeholder(std::string& text, std::string_view placeholder, std::string_view value,
                         std::string& spare, FillBudget& budget);

// The same filling for a text the caller hands over (an rvalue std::string):
// it is filled in place instead of being copied first, which matters for a
// whole page.
std::string tpl(std::same_as<std::string> auto&& text, std::span<const PlaceholderPair> pairs,
                FillBudget& budget) {
  std::string spare;
  for (const PlaceholderPair& pair : pairs) {
    replace_placeholder(text, pair.placeholder, pair.value, spare, budget);
  }
  return std::move(text);
}

// The cover's title when the document has a non-empty one, else the
// document's title.
const std::string& effective_title(const ast::Document& document);

// The cover's metadata when the document has a non-empty one, else the
// document's own metadata.
const ast::Metadata& title_block_metadata(const ast::Document& document);

// Expands the "{metadata.*}" placeholders of a setting text from the sidecar
// metadata and the document, in order, one pair per key, filling within
// `budget`. Nothing is escaped.
std::string resolve_placeholder(std::string_view text, const ast::Document& document,
                                const SidecarRenderHints& settings, FillBudget& budget);

// Looks a key up in the sidecar metadata, ASCII case-insensitively.
std::optional<std::string> sidecar_metadata_value(const SidecarRenderHints& settings, std::string_view key);

}  // namespace scriblon::render
