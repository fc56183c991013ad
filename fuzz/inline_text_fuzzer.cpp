// render_inline_text against a straightforward reference: the scan written
// out character by character, retrying every letter and digit of a word that
// is no domain. The reference is quadratic in the length of a word, which is
// why scripts/fuzz keeps this target's inputs short.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "render/inline_text.h"
#include "support/unicode.h"

namespace {

using scriblon::support::append_utf8;

std::u32string decode(std::string_view text) {
  std::u32string chars;
  for (std::size_t pos = 0; pos < text.size();) chars += scriblon::support::next_code_point(text, pos);
  return chars;
}

std::string escaped(std::u32string_view chars) {
  std::string html;
  for (const char32_t c : chars) {
    switch (c) {
      case U'&': html += "&amp;"; break;
      case U'<': html += "&lt;"; break;
      case U'>': html += "&gt;"; break;
      case U'"': html += "&quot;"; break;
      case U'\'': html += "&#39;"; break;
      default: append_utf8(html, c);
    }
  }
  return html;
}

bool is_token_end(char32_t c) {
  return scriblon::support::is_white_space(c) || c == U'"' || c == U'\'' || c == U'<' || c == U'>';
}

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Trailing punctuation and unbalanced closing brackets stay outside a link.
std::size_t core_length(std::u32string_view candidate) {
  std::u32string_view core = candidate;
  while (!core.empty()) {
    const char32_t last = core.back();
    if (std::u32string_view(U"!,.:;?").find(last) != std::u32string_view::npos) {
      core.remove_suffix(1);
      continue;
    }
    const char32_t opening = last == U')' ? U'(' : last == U']' ? U'[' : last == U'}' ? U'{' : 0;
    if (opening == 0 || core.find(opening) != std::u32string_view::npos) break;
    core.remove_suffix(1);
  }
  return core.size();
}

bool is_bare_domain(std::u32string_view core) {
  if (core.find(U'@') != std::u32string_view::npos) return false;
  if (core.find(U"://") != std::u32string_view::npos) return false;
  std::u32string_view t = core;
  while (!t.empty() && t.front() == U'/') t.remove_prefix(1);
  while (!t.empty() && t.back() == U'/') t.remove_suffix(1);
  if (!t.empty()) {
    std::u32string_view r = t;
    if (r.front() == U'v' || r.front() == U'V') r.remove_prefix(1);
    bool digits_and_dots = true;
    for (const char32_t c : r) digits_and_dots = digits_and_dots && (is_ascii_digit(c) || c == U'.');
    if (!r.empty() && r.find(U'.') != std::u32string_view::npos && digits_and_dots) return false;
  }
  if (t.empty() || t.find(U'.') == std::u32string_view::npos) return false;
  const std::u32string_view host = t.substr(0, t.find(U'/'));
  std::vector<std::u32string_view> labels;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find(U'.', start);
    labels.push_back(host.substr(start, dot == std::u32string_view::npos ? dot : dot - start));
    if (dot == std::u32string_view::npos) break;
    start = dot + 1;
  }
  if (labels.size() < 2) return false;
  const std::u32string_view last = labels.back();
  if (last.size() < 2) return false;
  for (const char32_t c : last) {
    if (c < U'a' || c > U'z') return false;
  }
  bool first_has_letter = false;
  for (const char32_t c : labels.front()) first_has_letter = first_has_letter || is_ascii_letter(c);
  if (!first_has_letter) return false;
  for (const std::u32string_view label : labels) {
    if (label.empty() || label.front() == U'-' || label.back() == U'-') return false;
    for (const char32_t c : label) {
      if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != U'-') return false;
    }
  }
  return true;
}

std::string link(const std::string& target, const std::string& text) {
  return "<a href=\"" + target + "\" target=\"_blank\" rel=\"noopener noreferrer\">" + text + "</a>";
}

std::string reference_inline_text(std::string_view text) {
  const std::u32string chars = decode(text);
  const std::u32string_view all = chars;
  std::string html;
  std::size_t i = 0;
  while (i < all.size()) {
    const std::u32string_view rest = all.substr(i);
    const bool scheme = rest.starts_with(U"https://") || rest.starts_with(U"http://") ||
                        rest.starts_with(U"mailto:");
    if (scheme || is_ascii_letter(all[i]) || is_ascii_digit(all[i])) {
      std::size_t end = i;
      while (end < all.size() && !is_token_end(all[end])) ++end;
      const std::u32string_view candidate = all.substr(i, end - i);
      const std::u32string_view core = candidate.substr(0, core_length(candidate));
      const std::u32string_view tail = candidate.substr(core.size());
      if (scheme) {
        html += link(escaped(core), escaped(core)) + escaped(tail);
        i = end;
        continue;
      }
      if (!core.empty() && is_bare_domain(core)) {
        html += link(escaped(U"https://" + std::u32string(core)), escaped(core)) + escaped(tail);
        i = end;
        continue;
      }
    }
    html += all[i] == U'\n' ? std::string("<br/>\n") : escaped(all.substr(i, 1));
    ++i;
  }
  return html;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Paragraph and list-item texts come out of the parser, so they are UTF-8.
  if (!scriblon::support::is_valid_utf8(text)) return -1;
  const std::string actual = scriblon::render::render_inline_text(text);
  const std::string expected = reference_inline_text(text);
  if (actual != expected) {
    std::fprintf(stderr, "render_inline_text differs from the reference\n  input:    %s\n  actual:   %s\n  expected: %s\n",
                 std::string(text).c_str(), actual.c_str(), expected.c_str());
    std::abort();
  }
  return 0;
}
