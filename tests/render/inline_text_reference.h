#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/unicode.h"

// The straightforward method, character by character, re-scanning each word
// from every index. Quadratic, but obviously what the rules say.
namespace scriblon::render::testing::reference {

// A candidate token stops at white space, quotes or angle brackets, so none of these can fall
// inside a link.
inline bool is_token_end(char32_t c) {
  return support::is_white_space(c) || c == U'"' || c == U'\'' || c == U'<' || c == U'>';
}

inline std::string escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Trailing characters are stripped one at a time: sentence punctuation always, and a closing
// bracket only when the remaining core holds no opener of its kind. For example, "a])." loses ".",
// then ")" and "]", leaving core "a" and tail "]).". In "(a))" both parens stay, because "(" is
// present.
inline std::pair<std::string, std::string> trim_punctuation(const std::string& candidate) {
  std::string core = candidate;
  while (!core.empty()) {
    const char c = core.back();
    if (std::string_view("!,.:;?").find(c) != std::string_view::npos ||
        (c == ')' && core.find('(') == std::string::npos) ||
        (c == ']' && core.find('[') == std::string::npos) ||
        (c == '}' && core.find('{') == std::string::npos)) {
      core.pop_back();
    } else {
      break;
    }
  }
  return {core, candidate.substr(core.size())};
}

inline bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A word counts as a domain only if it holds no @ or ://, is not digits and dots (optionally after
// v or V), and has a host before its first slash with at least two labels. The last label must be
// two or more lower-case letters, the first label must hold a letter, and every label must be
// letters, digits and inner hyphens.
inline bool bare_domain(const std::string& core) {
  if (core.find('@') != std::string::npos) return false;
  if (core.find("://") != std::string::npos) return false;
  std::string t = core;
  while (!t.empty() && t.front() == '/') t.erase(0, 1);
  while (!t.empty() && t.back() == '/') t.pop_back();
  if (!t.empty()) {
    // "v1.2" leaves "1.2", which is only digits and dots and has a dot, so it is refused. In
    // "v2.example.com" the rest holds letters, so the word passes this test.
    std::string r = (t[0] == 'v' || t[0] == 'V') ? t.substr(1) : t;
    bool digits_and_dots = true;
    for (const char c : r) digits_and_dots = digits_and_dots && (is_digit(c) || c == '.');
    if (!r.empty() && r.find('.') != std::string::npos && digits_and_dots) return false;
  }
  if (t.empty() || t.find('.') == std::string::npos) return false;
  const std::string host = t.substr(0, t.find('/'));
  std::vector<std::string> labels;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = host.find('.', start);
    labels.push_back(host.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (labels.size() < 2) return false;
  const std::string& last = labels.back();
  if (last.size() < 2) return false;
  for (const char c : last) {
    if (c < 'a' || c > 'z') return false;
  }
  bool has_letter = false;
  for (const char c : labels.front()) has_letter = has_letter || is_letter(c);
  if (!has_letter) return false;
  for (const std::string& label : labels) {
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
      if (!is_letter(c) && !is_digit(c) && c != '-') return false;
    }
  }
  return true;
}

inline std::string link(const std::string& target, const std::string& text) {
  return "<a href=\"" + escape(target) + "\" target=\"_blank\" rel=\"noopener noreferrer\">" + escape(text) +
         "</a>";
}

inline std::string render(std::string_view text) {
  // Byte offsets of the characters, so that index i is a character index.
  std::vector<std::size_t> offsets;
  for (std::size_t pos = 0; pos < text.size();) {
    offsets.push_back(pos);
    support::next_code_point(text, pos);
  }
  offsets.push_back(text.size());
  const std::size_t count = offsets.size() - 1;
  const auto char_at = [&](std::size_t i) {
    std::size_t pos = offsets[i];
    return support::next_code_point(text, pos);
  };
  const auto slice = [&](std::size_t from, std::size_t to) {
    return std::string(text.substr(offsets[from], offsets[to] - offsets[from]));
  };
  const auto token_end_from = [&](std::size_t i) {
    std::size_t r = i;
    while (r < count && !is_token_end(char_at(r))) ++r;
    return r;
  };

  std::string out;
  std::size_t i = 0;
  while (i < count) {
    const std::string rest(text.substr(offsets[i]));
    if (rest.starts_with("https://") || rest.starts_with("http://") || rest.starts_with("mailto:")) {
      const std::size_t r = token_end_from(i);
      const auto [core, tail] = trim_punctuation(slice(i, r));
      // Target and text are the same trimmed core; the trimmed punctuation follows as plain
      // escaped text.
      out += link(core, core) + escape(tail);
      i = r;
      continue;
    }
    const char32_t c = char_at(i);
    if ((c < 0x80 && is_letter(static_cast<char>(c))) || (c >= U'0' && c <= U'9')) {
      const std::size_t r = token_end_from(i);
      const auto [core, tail] = trim_punctuation(slice(i, r));
      if (!core.empty() && bare_domain(core)) {
        out += link("https://" + core, core) + escape(tail);
        i = r;
        continue;
      }
    }
    // Only \n becomes a break; a \r before it is written as is.
    out += c == U'\n' ? std::string("<br/>\n") : escape(slice(i, i + 1));
    ++i;
  }
  return out;
}

}  // namespace scriblon::render::testing::reference
