/*
 * Tests render_inline_text, trim_trailing_url_punctuation and looks_like_bare_domain with fixed
 * cases and against the character-by-character functions in inline_text_reference.h. Fixed cases
 * are checked on both implementations, so both are held to the same expectations. Random texts,
 * built from pieces chosen to form schemes, domains, versions, brackets and Unicode spaces, must
 * then give identical output. The seeds are fixed, so any failure repeats.
 */
#include "render/inline_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "inline_text_reference.h"

namespace scriblon::render {
namespace {

namespace reference = testing::reference;

// Unlike the link helper in inline_text_reference.h, this one does not escape, so cases pass
// target and text already escaped, as with &amp;.
std::string link(const std::string& target, const std::string& text) {
  return "<a href=\"" + target + "\" target=\"_blank\" rel=\"noopener noreferrer\">" + text + "</a>";
}

struct InlineCase {
  std::string input;
  std::string expected;
};

TEST(RenderInlineText, GivesTheExpectedMarkUp) {
  // Several cases rely on a retry at each later letter. In "123.example.com", candidates from 1, 2
  // and 3 fail because their first label has no letter, and the link starts at e. "a&b.com" fails
  // at a because & is not allowed in a label. "a.b.c.d.e" and "a.a." have a one-letter last label.
  // "report.pdf" links while "report.PDF" does not. A no-break space ends a token just as a space
  // does.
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
      {"<https://example.com>", "&lt;" + link("https://example.com", "https://example.com") + "&gt;"},
      {"'https://example.com'", "&#39;" + link("https://example.com", "https://example.com") + "&#39;"},
      {"https://example.com;next", link("https://example.com;next", "https://example.com;next")},
      {"mailto:someone@example.com", link("mailto:someone@example.com", "mailto:someone@example.com")},
      {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
      {"https://", link("https://", "https://")},
      {"https://.", link("https://", "https://") + "."},
      {"example.com", link("https://example.com", "example.com")},
      {"example.com/path?q=(1)", link("https://example.com/path?q=(1)", "example.com/path?q=(1)")},
      {"my-site.example.com", link("https://my-site.example.com", "my-site.example.com")},
      {"example.com.", link("https://example.com", "example.com") + "."},
      {"example.com,", link("https://example.com", "example.com") + ","},
      {"Example.Com example.c example.c0m bad-.com", "Example.Com example.c example.c0m bad-.com"},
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
  // Checking each case on both renderers pins down the character-by-character method that the
  // random tests then compare against.
  for (const InlineCase& c : cases) {
    EXPECT_EQ(render_inline_text(c.input), c.expected) << "input: " << c.input;
    EXPECT_EQ(reference::render(c.input), c.expected) << "reference, input: " << c.input;
  }
}

TEST(RenderInlineText, MatchesTheCharacterByCharacterMethodOnRandomTexts) {
  const std::vector<std::string> pieces = {
      "a",       "b",       "z",   "Q",   "v",   "V",   "1",     "0",      ".",      "..",
      "-",       "/",       "//",  ":",   "@",   "(",   ")",     "[",      "]",      "{",
      "}",       ",",       "!",   "?",   ";",   " ",   "  ",    "\n",     "\t",     "\r",
      "\"",      "'",       "<",   ">",   "&",   "_",   "é",     "\u00a0", "\u3000", "https://",
      "http://", "mailto:", "com", "org", "://", "x.y", "ab.cd", "v1.2",   "1.2.3"};
  // The fixed seed makes any failing input repeatable. Each text holds up to 24 pieces.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 30000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
    ASSERT_EQ(render_inline_text(text), reference::render(text)) << "input: " << text;
  }
}

// In each text the candidate fails at nearly every letter or digit, for example because the last
// label is one letter, holds a hyphen, or the closers match an opener. The character-by-character
// method then retries thousands of times, and the renderer must still agree with it.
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

// These cases show that ? ! ; : , . are always trimmed, and a closer only when its opener is
// absent from the core. Other characters, such as / and ', end the trim.
TEST(TrimTrailingUrlPunctuation, SplitsCoreAndTail) {
  struct Case {
    std::string candidate, core, tail;
  };
  const std::vector<Case> cases = {
      {"", "", ""},         {"a.b.", "a.b", "."}, {"x?!;:,.", "x", "?!;:,."}, {"a)", "a", ")"},
      {"(a))", "(a))", ""}, {"a]).", "a", "])."}, {"{a}}", "{a}}", ""},       {"a}", "a", "}"},
      {"a/'", "a/'", ""},   {"...", "", "..."},
  };
  for (const Case& c : cases) {
    const auto [core, tail] = trim_trailing_url_punctuation(c.candidate);
    EXPECT_EQ(core, c.core) << c.candidate;
    EXPECT_EQ(tail, c.tail) << c.candidate;
  }
}

// The trim helper is checked on the same words, with its core and tail turned into strings to
// compare with the pair from trim_punctuation.
TEST(LooksLikeBareDomain, AgreesWithTheRulesOnRandomWords) {
  const std::vector<std::string> pieces = {"a", "B", "z", "v", "V", "1",  "9",   ".",  "-",
                                           "/", ":", "@", "_", "é", "co", "org", "://"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  for (int round = 0; round < 30000; ++round) {
    std::string word;
    for (int n = length(random); n > 0; --n) word += pieces[pick(random)];
    ASSERT_EQ(looks_like_bare_domain(word), reference::bare_domain(word)) << word;
    const auto [core, tail] = trim_trailing_url_punctuation(word);
    ASSERT_EQ(std::pair(std::string(core), std::string(tail)), reference::trim_punctuation(word)) << word;
  }
}

TEST(LooksLikeBareDomain, AcceptsHostsAndRefusesVersionsAndAddresses) {
  // "/example.com/" passes because slashes at both ends are dropped. The path and query after the
  // first slash are not checked against the label rules.
  for (const char* yes : {"example.com", "a-b.example.org/x?y=(1)", "/example.com/", "x1.io"}) {
    EXPECT_TRUE(looks_like_bare_domain(yes)) << yes;
  }
  // Each refusal hits one rule. "1a.b" and "a.b" have a one-letter last label, and "a.com-" has a
  // hyphen in it. "example.Com" is not lower case. "a..com" has an empty label. "-a.com" and
  // "a-.com" have edge hyphens. "a_b.com" has an underscore. "1.com" has no letter in its first
  // label.
  for (const char* no : {"", "/", "a@b.com", "http://a.com", "v1.2", "192.168.0.1", "1a.b", "example.Com",
                         "a.b", "-a.com", "a-.com", "a..com", "a.com-", "a_b.com", "1.com"}) {
    EXPECT_FALSE(looks_like_bare_domain(no)) << no;
  }
}

}  // namespace
}  // namespace scriblon::render
