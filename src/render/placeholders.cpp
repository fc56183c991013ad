#include "render/placeholders.h"

#include <array>
#include <limits>
#include <vector>

#include "render/fill_in_order.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

constexpr std::string_view kMetadataPrefix = "{metadata.";

// The bytes that `matches` copies of a value add; the largest size_t when
// that does not fit in one.
std::size_t inserted_bytes(std::size_t matches, std::size_t value_size) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  return value_size != 0 && matches > kMax / value_size ? kMax : matches * value_size;
}

}  // namespace

// One left-to-right pass: the search resumes behind each match, so inserted
// values are never searched again by this pair. The matches are counted
// first, so the inserted copies are charged before anything is built; the
// first few are remembered, so a text with few matches (a page) is searched
// once.
void replace_placeholder(std::string& text, std::string_view placeholder, std::string_view value,
                         std::string& spare, FillBudget& budget) {
  if (placeholder.empty()) return;
  std::array<std::size_t, 16> remembered;
  std::size_t matches = 0;
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + placeholder.size())) {
    if (matches < remembered.size()) remembered[matches] = at;
    ++matches;
  }
  if (matches == 0) return;
  const std::size_t inserted = inserted_bytes(matches, value.size());
  if (!budget.charge(inserted)) {
    std::string().swap(text);
    return;
  }
  std::string& out = spare;
  out.clear();
  out.reserve(text.size() - matches * placeholder.size() + inserted);
  std::size_t copied = 0;
  for (std::size_t k = 0; k < matches; ++k) {
    const std::size_t match = k < remembered.size() ? remembered[k] : text.find(placeholder, copied);
    out.append(text, copied, match - copied);
    out.append(value);
    copied = match + placeholder.size();
  }
  out.append(text, copied);
  text.swap(out);
}

std::string tpl(std::string_view template_text, std::span<const PlaceholderPair> pairs, FillBudget& budget) {
  if (!budget.charge(template_text.size())) return {};
  return tpl(std::string(template_text), pairs, budget);
}

std::string tpl(std::string_view template_text, std::initializer_list<PlaceholderPair> pairs,
                FillBudget& budget) {
  return tpl(template_text, std::span<const PlaceholderPair>(pairs.begin(), pairs.size()), budget);
}

const std::string& effective_title(const ast::Document& document) {
  if (document.cover && !document.cover->title.empty()) return document.cover->title;
  return document.title;
}

const ast::Metadata& title_block_metadata(const ast::Document& document) {
  if (document.cover && !document.cover->metadata.empty()) return document.cover->metadata;
  return document.metadata;
}

std::string resolve_placeholder(std::string_view text, const ast::Document& document,
                                const SidecarRenderHints& settings, FillBudget& budget) {
  // Every pair's placeholder starts with the prefix, so without it nothing
  // can match.
  if (text.find(kMetadataPrefix) == std::string_view::npos) return std::string(text);

  std::vector<std::pair<std::string, std::string>> pairs;
  const auto placeholder_for = [](std::string_view key) {
    return std::string(kMetadataPrefix) + std::string(key) + "}";
  };

  const std::optional<std::string> title = sidecar_metadata_value(settings, "title");
  pairs.emplace_back("{metadata.title}", title && !title->empty() ? *title : effective_title(document));
  const std::optional<std::string> subtitle = sidecar_metadata_value(settings, "subtitle");
  pairs.emplace_back("{metadata.subtitle}", subtitle ? *subtitle : document.subtitle.value_or(""));
  const std::optional<std::string> description = sidecar_metadata_value(settings, "description");
  pairs.emplace_back("{metadata.description}",
                     description ? *description : document.description.value_or(""));

  for (const auto& [key, value] : settings.metadata) pairs.emplace_back(placeholder_for(key), value);

  for (const auto& [key, value] : title_block_metadata(document)) {
    std::string lowered = support::ascii_lower(key);
    if (settings.metadata.contains(lowered)) continue;
    pairs.emplace_back(placeholder_for(key), value);
    pairs.emplace_back(placeholder_for(lowered), value);
  }

  std::vector<PlaceholderPair> views;
  views.reserve(pairs.size());
  for (const auto& [placeholder, value] : pairs) views.push_back({placeholder, value});
  return fill_in_order(text, views, budget);
}

std::optional<std::string> sidecar_metadata_value(const SidecarRenderHints& settings, std::string_view key) {
  if (settings.metadata.empty()) return std::nullopt;
  const auto found = settings.metadata.find(support::ascii_lower(key));
  if (found == settings.metadata.end()) return std::nullopt;
  return found->second;
}

}  // namespace scriblon::render
