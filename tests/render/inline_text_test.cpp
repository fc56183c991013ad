#include "render/inline_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/unicode.h"

namespace scriblon::render {
namespace {

// The straightforward method, character by character, re-scanning each word
// from every index. Quadratic, but obviously what the rules say.
namespace reference {

bool is_token_end(char32_t c) {
  return support::is_white_space(c) || c == U'"' || c == U'\'' || c == U'<' || c == U'>';
}

std::string escape(std::string_view text) {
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

std::pair<std::string, std::string> trim_punctuation(const std::string& candidate) {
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

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool bare_domain(const std::string& core) {
  if (core.find('@') != std::string::npos) return false;
  if (core.find("://") != std::string::npos) return false;
  std::string t = core;
  while (!t.empty() && t.front() == '/') t.erase(0, 1);
  while (!t.empty() && t.back() == '/') t.pop_back();
  if (!t.empty()) {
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

std::string link(const std::string& target, const std::string& text) {
  return "<a href=\"" + escape(target) + "\" target=\"_blank\" rel=\"noopener noreferrer\">" +
         escape(text) + "</a>";
}

std::string render(std::string_view text) {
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
    if (rest.starts_with("https://") || rest.starts_with("http://") ||
        rest.starts_with("mailto:")) {
      const std::size_t r = token_end_from(i);
      const auto [core, tail] = trim_punctuation(slice(i, r));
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
    out += c == U'\n' ? std::string("<br/>\n") : escape(slice(i, i + 1));
    ++i;
  }
  return out;
}

}  // namespace reference

std::string link(const std::string& target, const std::string& text) {
  return "<a href=\"" + target + "\" target=\"_blank\" rel=\"noopener noreferrer\">" + text +
         "</a>";
}

struct InlineCase {
  std::string input;
  std::string expected;
};

TEST(RenderInlineText, GivesTheExpectedMarkUp) {
  const std::vector<InlineCase> cases = {
      {"a < b & c", "a &lt; b &amp; c"},
      {"x\ny", "x<br/>\ny"},
      {"x\r\ny", "x\r<br/>\ny"},
      {"it's \"q\"", "it&#39;s &quot;q&quot;"},
      {"https://example.com/a?b=1&c=2.",
       link("https://example.com/a?b=1&amp;c=2", "https://example.com/a?b=1&amp;c=2") + "."},
      {"(https://example.com/x)", "(" + link("https://example.com/x", "https://example.com/x") + ")"},
      {"https://example.org/wiki/A_(b)",
       link("https://example.org/wiki/A_(b)", "https://example.org/wiki/A_(b)")},
      {"<https://example.com>",
       "&lt;" + link("https://example.com", "https://example.com") + "&gt;"},
      {"'https://example.com'",
       "&#39;" + link("https://example.com", "https://example.com") + "&#39;"},
      {"https://example.com;next", link("https://example.com;next", "https://example.com;next")},
      {"mailto:someone@example.com",
       link("mailto:someone@example.com", "mailto:someone@example.com")},
      {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
      {"https://", link("https://", "https://")},
      {"https://.", link("https://", "https://") + "."},
      {"example.com", link("https://example.com", "example.com")},
      {"example.com/path?q=(1)", link("https://example.com/path?q=(1)", "example.com/path?q=(1)")},
      {"my-site.example.com", link("https://my-site.example.com", "my-site.example.com")},
      {"example.com.", link("https://example.com", "example.com") + "."},
      {"example.com,", link("https://example.com", "example.com") + ","},
      {"Example.Com example.c example.c0m bad-.com",
       "Example.Com example.c example.c0m bad-.com"},
      {"1.5 10.0.0.1 v1.2.3 V1.2.3 1.2.3", "1.5 10.0.0.1 v1.2.3 V1.2.3 1.2.3"},
      {"-example.com", "-" + link("https://example.com", "example.com")},
      {"report.pdf report.PDF", link("https://report.pdf", "report.pdf") + " report.PDF"},
      {"user@example.com", "user@" + link("https://example.com", "example.com")},
      {"see:http://example.com", "see:" + link("http://example.com", "http://example.com")},
      {"123.example.com", "123." + link("https://example.com", "example.com")},
      {"v2.example.com", link("https://v2.example.com", "v2.example.com")},
      {"a&b.com", "a&amp;" + link("https://b.com", "b.com")},
      {"example.com/", link("https://example.com/", "example.com/")},
      {"a.b.c.d.e", "a.b.c.d.e"},
      {"a.a.", "a.a."},
      {"x.yz))", link("https://x.yz", "x.yz") + "))"},
      {"a(b.cd)", "a(" + link("https://b.cd", "b.cd") + ")"},
      {"élan.fr", "é" + link("https://lan.fr", "lan.fr")},
      {"x\u00a0example.com", "x\u00a0" + link("https://example.com", "example.com")},
  };
  for (const InlineCase& c : cases) {
    EXPECT_EQ(render_inline_text(c.input), c.expected) << "input: " << c.input;
    EXPECT_EQ(reference::render(c.input), c.expected) << "reference, input: " << c.input;
  }
}

TEST(RenderInlineText, MatchesTheCharacterByCharacterMethodOnRandomTexts) {
  const std::vector<std::string> pieces = {
      "a",  "b",   "z",  "Q",  "v",  "V",  "1",  "0",  ".",        "..",      "-",
      "/",  "//",  ":",  "@",  "(",  ")",  "[",  "]",  "{",        "}",       ",",
      "!",  "?",   ";",  " ",  "  ", "\n", "\t", "\r", "\"",       "'",       "<",
      ">",  "&",   "_",  "é",  "\u00a0",  "\u3000", "https://", "http://", "mailto:",
      "com", "org", "://", "x.y", "ab.cd", "v1.2", "1.2.3"};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 30000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
    ASSERT_EQ(render_inline_text(text), reference::render(text)) << "input: " << text;
  }
}

TEST(RenderInlineText, MatchesOnLongWordsThatAreRetriedAtEveryLetter) {
  const std::vector<std::string> texts = {
      std::string(10000, 'a'),
      [] {
        std::string s;
        for (int i = 0; i < 10000; ++i) s += "a.";
        return s;
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "1.";
        return s + "b-" + std::string(5000, 'c');
      }(),
      [] {
        std::string s;
        for (int i = 0; i < 3000; ++i) s += "a(";
        return s + std::string(3000, ')');
      }(),
      "x" + std::string(5000, '/') + std::string(5000, '.'),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(render_inline_text(text), reference::render(text)) << "input of size " << text.size();
  }
}

TEST(TrimTrailingUrlPunctuation, SplitsCoreAndTail) {
  struct Case {
    std::string candidate, core, tail;
  };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"a.b.", "a.b", "."},
      {"x?!;:,.", "x", "?!;:,."},
      {"a)", "a", ")"},
      {"(a))", "(a))", ""},
      {"a]).", "a", "])."},
      {"{a}}", "{a}}", ""},
      {"a}", "a", "}"},
      {"a/'", "a/'", ""},
      {"...", "", "..."},
  };
  for (const Case& c : cases) {
    const auto [core, tail] = trim_trailing_url_punctuation(c.candidate);
    EXPECT_EQ(core, c.core) << c.candidate;
    EXPECT_EQ(tail, c.tail) << c.candidate;
  }
}

TEST(LooksLikeBareDomain, AgreesWithTheRulesOnRandomWords) {
  const std::vector<std::string> pieces = {"a", "B", "z", "v", "V", "1", "9", ".", "-",
                                           "/", ":", "@", "_", "é", "co", "org", "://"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 30000; ++round) {
    std::string word;
    for (int n = length(random); n > 0; --n) word += pieces[pick(random)];
    ASSERT_EQ(looks_like_bare_domain(word), reference::bare_domain(word)) << word;
    const auto [core, tail] = trim_trailing_url_punctuation(word);
    ASSERT_EQ(std::pair(std::string(core), std::string(tail)), reference::trim_punctuation(word))
        << word;
  }
}

TEST(LooksLikeBareDomain, AcceptsHostsAndRefusesVersionsAndAddresses) {
  for (const char* yes : {"example.com", "a-b.example.org/x?y=(1)", "/example.com/", "x1.io"}) {
    EXPECT_TRUE(looks_like_bare_domain(yes)) << yes;
  }
  for (const char* no : {"", "/", "a@b.com", "http://a.com", "v1.2", "192.168.0.1", "1a.b",
                         "example.Com", "a.b", "-a.com", "a-.com", "a..com", "a.com-",
                         "a_b.com", "1.com"}) {
    EXPECT_FALSE(looks_like_bare_domain(no)) << no;
  }
}

}  // namespace
}  // namespace scriblon::render
