#include "render/placeholders.h"

#include <algorithm>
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

namespace {

// The pairs that fill a setting text, in this order: title, subtitle and
// description; every sidecar metadata key, in key order; every title-block
// key that the sidecar metadata does not hold after lowering, as written and
// then lowered. The sidecar keys are found in their sorted map rather than
// copied, as there may be very many.
class MetadataPairs : public OrderedPairs {
 public:
  MetadataPairs(const ast::Document& document, const SidecarRenderHints& settings) {
    const std::optional<std::string> title = sidecar_metadata_value(settings, "title");
    fixed_[0] = {"{metadata.title}", title && !title->empty() ? *title : effective_title(document)};
    const std::optional<std::string> subtitle = sidecar_metadata_value(settings, "subtitle");
    fixed_[1] = {"{metadata.subtitle}", subtitle ? *subtitle : document.subtitle.value_or("")};
    const std::optional<std::string> description = sidecar_metadata_value(settings, "description");
    fixed_[2] = {"{metadata.description}", description ? *description : document.description.value_or("")};
    for (const auto& [placeholder, value] : fixed_) longest_ = std::max(longest_, placeholder.size());

    sidecar_.reserve(settings.metadata.size());
    for (const auto& entry : settings.metadata) {
      note(fixed_.size() + sidecar_.size(), entry.first);
      sidecar_.push_back(&entry);
    }
    for (const auto& [key, value] : title_block_metadata(document)) {
      const std::string lowered = support::ascii_lower(key);
      if (settings.metadata.contains(lowered)) continue;
      for (const std::string_view name : {std::string_view(key), std::string_view(lowered)}) {
        note(fixed_.size() + sidecar_.size() + title_block_.size(), name);
        title_block_.push_back({placeholder_for(name), value});
      }
    }
  }

  std::size_t size() const override { return fixed_.size() + sidecar_.size() + title_block_.size(); }

  std::string_view value(std::size_t pair) const override {
    if (pair < fixed_.size()) return fixed_[pair].second;
    pair -= fixed_.size();
    if (pair < sidecar_.size()) return sidecar_[pair]->second;
    return title_block_[pair - sidecar_.size()].second;
  }

  std::size_t find(std::string_view placeholder, std::size_t first) const override {
    if (!placeholder.starts_with(kMetadataPrefix)) return size();
    for (std::size_t pair = first; pair < fixed_.size(); ++pair) {
      if (fixed_[pair].first == placeholder) return pair;
    }
    const std::string_view key =
        placeholder.substr(kMetadataPrefix.size(), placeholder.size() - kMetadataPrefix.size() - 1);
    const auto sidecar =
        std::lower_bound(sidecar_.begin(), sidecar_.end(), key,
                         [](const auto* entry, std::string_view key) { return entry->first < key; });
    const std::size_t sidecar_pair = fixed_.size() + static_cast<std::size_t>(sidecar - sidecar_.begin());
    if (sidecar != sidecar_.end() && (*sidecar)->first == key && sidecar_pair >= first) return sidecar_pair;
    const std::size_t title_block_start = fixed_.size() + sidecar_.size();
    for (std::size_t pair = std::max(first, title_block_start); pair < size(); ++pair) {
      if (title_block_[pair - title_block_start].first == placeholder) return pair;
    }
    return size();
  }

  std::size_t next_other(std::size_t first) const override {
    const auto other = std::lower_bound(others_.begin(), others_.end(), first);
    return other == others_.end() ? size() : *other;
  }

  std::string placeholder(std::size_t pair) const override {
    if (pair < fixed_.size()) return fixed_[pair].first;
    pair -= fixed_.size();
    if (pair < sidecar_.size()) return placeholder_for(sidecar_[pair]->first);
    return title_block_[pair - sidecar_.size()].first;
  }

  std::string_view common_prefix() const override { return kMetadataPrefix; }
  std::size_t longest_braced_name() const override { return longest_; }

 private:
  static std::string placeholder_for(std::string_view key) {
    return std::string(kMetadataPrefix) + std::string(key) + "}";
  }

  // Keeps the length of the longest braced name and every other placeholder.
  void note(std::size_t pair, std::string_view key) {
    if (key.find_first_of("{}") != std::string_view::npos) {
      others_.push_back(pair);
    } else {
      longest_ = std::max(longest_, kMetadataPrefix.size() + key.size() + 1);
    }
  }

  std::array<std::pair<std::string, std::string>, 3> fixed_;
  std::vector<const std::pair<const std::string, std::string>*> sidecar_;
  std::vector<std::pair<std::string, std::string>> title_block_;
  // The pairs whose keys hold a brace, in order.
  std::vector<std::size_t> others_;
  std::size_t longest_ = 0;
};

}  // namespace

std::string resolve_placeholder(std::string_view text, const ast::Document& document,
                                const SidecarRenderHints& settings, FillBudget& budget) {
  // Every pair's placeholder starts with the prefix, so without it nothing
  // can match.
  if (text.find(kMetadataPrefix) == std::string_view::npos) return std::string(text);
  return fill_in_order(text, MetadataPairs(document, settings), budget);
}

std::optional<std::string> sidecar_metadata_value(const SidecarRenderHints& settings, std::string_view key) {
  if (settings.metadata.empty()) return std::nullopt;
  const auto found = settings.metadata.find(support::ascii_lower(key));
  if (found == settings.metadata.end()) return std::nullopt;
  return found->second;
}

}  // namespace scriblon::render
