#include "render/inline_text.h"

#include <algorithm>
#include <array>

#include "render/escape_html.h"
#include "render/html_line_breaks.h"
#include "support/unicode.h"

namespace scriblon::render {

namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"https://", "http://", "mailto:"};
constexpr std::string_view kLinkOpen = "<a href=\"";
constexpr std::string_view kLinkMiddle = "\" target=\"_blank\" rel=\"noopener noreferrer\">";
constexpr std::string_view kLinkClose = "</a>";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_slash(char c) { return c == '/'; }
bool is_host_char(char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '-'; }
bool is_sentence_punctuation(char c) {
  return c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

bool is_ascii_token_end(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == '"' || c == '\'' || c == '<' || c == '>';
}

bool is_token_end(char32_t c) {
  return support::is_white_space(c) || c == U'"' || c == U'\'' || c == U'<' || c == U'>';
}

// The first position at or after a query position where a byte pattern
// holds. Queries must not move backwards, so each cursor walks its text once.
class Cursor {
 public:
  using Predicate = bool (*)(std::string_view text, std::size_t pos);

  Cursor(std::string_view text, Predicate predicate) : text_(text), predicate_(predicate) {}

  std::size_t at_or_after(std::size_t from) {
    if (found_ >= from && searched_) return found_;
    std::size_t pos = std::max(from, found_);
    while (pos < text_.size() && !predicate_(text_, pos)) ++pos;
    found_ = pos;
    searched_ = true;
    return found_;
  }

 private:
  std::string_view text_;
  Predicate predicate_;
  std::size_t found_ = 0;
  bool searched_ = false;
};

template <char C>
bool byte_is(std::string_view text, std::size_t pos) {
  return text[pos] == C;
}

bool is_scheme_separator_at(std::string_view text, std::size_t pos) { return text.substr(pos, 3) == "://"; }

// "..", ".-" and "-." mark an empty label or a label with a hyphen at an end.
bool is_bad_label_pair_at(std::string_view text, std::size_t pos) {
  if (pos + 1 >= text.size()) return false;
  const char a = text[pos];
  const char b = text[pos + 1];
  return (a == '.' && (b == '.' || b == '-')) || (a == '-' && b == '.');
}

// Answers the link questions for every suffix of one token: "where does the
// link core of the suffix from `start` end" and "is that core a bare
// domain". Each question is answered from cursors that only move forward, so
// trying every start in a token costs time linear in the token.
class LinkFinder {
 public:
  explicit LinkFinder(std::string_view token)
      : token_(token),
        open_paren_(token, byte_is<'('>),
        open_bracket_(token, byte_is<'['>),
        open_brace_(token, byte_is<'{'>),
        at_sign_(token, byte_is<'@'>),
        scheme_separator_(token, is_scheme_separator_at),
        dot_(token, byte_is<'.'>),
        version_dot_(token, byte_is<'.'>),
        version_breaker_(
            token, [](std::string_view t, std::size_t p) { return !is_ascii_digit(t[p]) && t[p] != '.'; }),
        slash_(token, byte_is<'/'>),
        non_host_char_(token, [](std::string_view t, std::size_t p) { return !is_host_char(t[p]); }),
        bad_label_pair_(token, is_bad_label_pair_at),
        letter_(token, [](std::string_view t, std::size_t p) { return is_ascii_letter(t[p]); }) {}

  // End of the core of the candidate token[start, end of token): trailing
  // sentence punctuation and closing brackets without an opener in the core
  // are cut off. `previous_end` is the core end of an earlier start (or the
  // token size): a later start never keeps more than an earlier one, so the
  // cut resumes from there.
  std::size_t core_end(std::size_t start, std::size_t previous_end) {
    std::size_t end = std::max(previous_end, start);
    while (end > start) {
      const char c = token_[end - 1];
      const bool cut = is_sentence_punctuation(c) || (c == ')' && open_paren_.at_or_after(start) >= end) ||
                       (c == ']' && open_bracket_.at_or_after(start) >= end) ||
                       (c == '}' && open_brace_.at_or_after(start) >= end);
      if (!cut) break;
      --end;
    }
    return end;
  }

  // Whether token[start, end) is a bare domain, where token[start] is not
  // "/" (leading slashes are the caller's). Starts must not decrease between
  // calls.
  bool is_bare_domain(std::size_t start, std::size_t end) {
    if (at_sign_.at_or_after(start) < end) return false;
    if (scheme_separator_.at_or_after(start) + 3 <= end) return false;

    // The core without its trailing slashes.
    const std::size_t text_end = std::max(start, run_start(end, slash_run_, is_slash));
    if (text_end == start) return false;

    // Version numbers and numeric addresses: digits and dots, maybe after a "v".
    const std::size_t number_start = (token_[start] == 'v' || token_[start] == 'V') ? start + 1 : start;
    if (number_start < text_end && version_dot_.at_or_after(number_start) < text_end &&
        version_breaker_.at_or_after(number_start) >= text_end) {
      return false;
    }

    const std::size_t first_dot = dot_.at_or_after(start);
    if (first_dot >= text_end) return false;
    const std::size_t host_end = std::min(slash_.at_or_after(start), text_end);
    if (first_dot >= host_end) return false;  // a single label

    if (non_host_char_.at_or_after(start) < host_end) return false;
    if (token_[start] == '.' || token_[start] == '-') return false;
    if (token_[host_end - 1] == '.' || token_[host_end - 1] == '-') return false;
    if (bad_label_pair_.at_or_after(start) + 2 <= host_end) return false;
    if (letter_.at_or_after(start) >= first_dot) return false;

    // The last label: two or more lower-case letters right after a dot.
    const std::size_t label_start = std::max(start, run_start(host_end, lower_run_, is_ascii_lower));
    return host_end - label_start >= 2 && label_start > start && token_[label_start - 1] == '.';
  }

 private:
  // The start of the run of bytes matching `member` that ends at `end`.
  // Many starts share the same end, so the last answer is kept.
  struct RunMemo {
    std::size_t end = std::string_view::npos;
    std::size_t start = 0;
  };
  std::size_t run_start(std::size_t end, RunMemo& memo, bool (*member)(char)) const {
    if (memo.end != end) {
      std::size_t pos = end;
      while (pos > 0 && member(token_[pos - 1])) --pos;
      memo = {end, pos};
    }
    return memo.start;
  }

  std::string_view token_;
  RunMemo slash_run_;
  RunMemo lower_run_;
  Cursor open_paren_;
  Cursor open_bracket_;
  Cursor open_brace_;
  Cursor at_sign_;
  Cursor scheme_separator_;
  Cursor dot_;
  Cursor version_dot_;
  Cursor version_breaker_;
  Cursor slash_;
  Cursor non_host_char_;
  Cursor bad_label_pair_;
  Cursor letter_;
};

void append_link(std::string& out, std::string_view target_prefix, std::string_view core) {
  out += kLinkOpen;
  out += target_prefix;
  append_escaped_html(out, core);
  out += kLinkMiddle;
  append_escaped_html(out, core);
  out += kLinkClose;
}

bool starts_with_scheme(std::string_view text) {
  return std::ranges::any_of(kSchemes, [&](std::string_view s) { return text.starts_with(s); });
}

std::size_t code_point_length(std::string_view text, std::size_t pos) {
  std::size_t next = pos;
  support::next_code_point(text, next);
  return next - pos;
}

// A link needs a "." (bare domain) or a ":" (scheme); most words have
// neither and are plain text.
bool may_hold_link(std::string_view token) {
  return std::ranges::any_of(token, [](char c) { return c == '.' || c == ':'; });
}

// The end of the token that starts at `pos`: the next token end or the end
// of the text.
std::size_t token_end_from(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      if (is_ascii_token_end(byte)) break;
      ++pos;
      continue;
    }
    std::size_t after = pos;
    if (is_token_end(support::next_code_point(text, after))) break;
    pos = after;
  }
  return pos;
}

// One token that may hold a link: characters are written one by one until a
// scheme or a bare domain starts; that link then takes the rest of the token.
void render_token(std::string& out, std::string_view token) {
  LinkFinder finder(token);
  std::size_t core_end = token.size();
  std::size_t pos = 0;
  while (pos < token.size()) {
    const char c = token[pos];
    const bool scheme = starts_with_scheme(token.substr(pos));
    if (scheme || is_ascii_letter(c) || is_ascii_digit(c)) {
      core_end = finder.core_end(pos, core_end);
      if (scheme || (core_end > pos && finder.is_bare_domain(pos, core_end))) {
        append_link(out, scheme ? "" : "https://", token.substr(pos, core_end - pos));
        append_escaped_html(out, token.substr(core_end));
        return;
      }
    }
    const std::size_t length = code_point_length(token, pos);
    append_escaped_html(out, token.substr(pos, length));
    pos += length;
  }
}

}  // namespace

std::string render_inline_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  // Text without links is written in runs; only tokens that may hold a link
  // go through the link scan.
  std::size_t plain_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    if (is_token_end(support::next_code_point(text, next))) {
      pos = next;
      continue;
    }
    const std::size_t end = token_end_from(text, pos);
    const std::string_view token = text.substr(pos, end - pos);
    if (may_hold_link(token)) {
      append_escaped_html_with_line_breaks(out, text.substr(plain_start, pos - plain_start));
      render_token(out, token);
      plain_start = end;
    }
    pos = end;
  }
  append_escaped_html_with_line_breaks(out, text.substr(plain_start));
  return out;
}

std::pair<std::string_view, std::string_view> trim_trailing_url_punctuation(std::string_view candidate) {
  LinkFinder finder(candidate);
  const std::size_t end = finder.core_end(0, candidate.size());
  return {candidate.substr(0, end), candidate.substr(end)};
}

bool looks_like_bare_domain(std::string_view core) {
  const std::size_t start = core.find_first_not_of('/');
  if (start == std::string_view::npos) return false;
  return LinkFinder(core).is_bare_domain(start, core.size());
}

}  // namespace scriblon::render
