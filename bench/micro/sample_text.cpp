/*
 * Builds the benchmark inputs from a seeded sequence that picks words from a fixed list and now
 * and then swaps in one of the special tokens. paragraph_text joins the lines with newlines, and
 * text_source wraps them in a cover and numbered sections. Each call starts a new Sequence, so the
 * same size always gives the same text.
 */
#include "sample_text.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace scriblon::bench {
namespace {

constexpr std::array<std::string_view, 24> kWords = {
    "the",    "render",  "section", "of",      "paragraph", "and",   "outline", "margin",
    "a",      "sidecar", "to",      "figure",  "table",     "cover", "with",    "version",
    "author", "review",  "budget",  "chapter", "is",        "draft", "world",   "summary"};
constexpr std::array<std::string_view, 6> kSpecials = {
    "https://example.com/docs/guide,", "example.org", "(http://example.net/a_(b))",
    "mailto:someone@example.com",      "a<b&c",       "v1.2.3"};

// A fixed linear congruential sequence keeps every run's input the same.
class Sequence {
 public:
  std::uint32_t next(std::uint32_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the top 31 bits, since the low bits of a power-of-two linear congruential state repeat
    // with short periods. The modulo gives a value in [0, bound), and bound must not be zero.
    return static_cast<std::uint32_t>(state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 20260718;
};

void append_line(std::string& out, Sequence& seq) {
  // Each line has 10 to 21 words.
  const std::uint32_t words = 10 + seq.next(12);
  for (std::uint32_t w = 0; w < words; ++w) {
    if (w > 0) out += ' ';
    // next(25) is drawn for every word, so the sequence advances the same way whatever w is. About
    // one word in 25 is special, and never the first word of a line.
    const std::string_view word =
        seq.next(25) == 0 && w > 0 ? kSpecials[seq.next(kSpecials.size())] : kWords[seq.next(kWords.size())];
    out += word;
  }
}

}  // namespace

std::string paragraph_text(std::size_t bytes) {
  Sequence seq;
  std::string out;
  // The size is checked only between lines, so the text can run past bytes by up to one line.
  while (out.size() < bytes) {
    if (!out.empty()) out += '\n';
    append_line(out, seq);
  }
  return out;
}

std::string text_source(std::size_t bytes) {
  Sequence seq;
  std::string out = "Micro Benchmark\n\n Author: Bench\n Version: v2026.07.18\n Language: en\n";
  // The size is checked only between sections, so the text can overshoot by up to one section.
  // Each section has six blocks, and block 3 is always the same two-level list.
  for (int section = 1; out.size() < bytes; ++section) {
    out += '\n' + std::to_string(section) + " Section title\n";
    for (int block = 0; block < 6; ++block) {
      out += '\n';
      if (block == 3) {
        out += "- first item\n  - nested item example.com\n- second item\n";
        continue;
      }
      const std::uint32_t lines = 1 + seq.next(5);
      for (std::uint32_t line = 0; line < lines; ++line) {
        append_line(out, seq);
        out += '\n';
      }
    }
  }
  return out;
}

}  // namespace scriblon::bench
