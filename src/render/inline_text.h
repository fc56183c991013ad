#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace scriblon::render {

// Paragraph and list-item text as HTML: escaped, line feeds as <br/>, web
// addresses (with a scheme, or bare domain names) as links.
std::string render_inline_text(std::string_view text);

// Splits trailing sentence punctuation and unbalanced closing brackets off a
// link candidate: (core, tail), whose concatenation is the candidate.
std::pair<std::string_view, std::string_view> trim_trailing_url_punctuation(std::string_view candidate);

// True when the word's host is dot-separated labels ending in a lower-case
// top-level label (and the word is no version number, address or scheme).
bool looks_like_bare_domain(std::string_view core);

}  // namespace scriblon::render
