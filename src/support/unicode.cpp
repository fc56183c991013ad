#include "support/unicode.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace scriblon::support {

// The White_Space property: tab through carriage return, space, next line, no-break space, ogham
// space mark, line and paragraph separators, and narrow, medium and ideographic spaces. The
// default branch adds the range U+2000 to U+200A.
bool is_white_space(char32_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

bool is_valid_utf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // Eight ASCII bytes at a time.
    if (size - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    char32_t min;
    char32_t c;
    // The lead byte gives the sequence length, the smallest code point that length may encode, and
    // its payload bits. A continuation byte (10xxxxxx) or a byte from F8 up falls into the else
    // branch and fails.
    if ((b & 0xE0) == 0xC0) {
      length = 2, min = 0x80, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, min = 0x800, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, c = b & 0x07;
    } else {
      return false;
    }
    if (size - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      c = (c << 6) | (bytes[i + k] & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values above U+10FFFF,
    // and UTF-16 surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Requires pos < text.size(). The length is taken from the byte at pos alone, and pos moves past
// the whole sequence.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    ++pos;
    return b;
  }
  const std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
  char32_t c = b & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  // Stops at the end of the text, so a truncated sequence yields only the bits read so far.
  for (std::size_t k = 1; k < length && pos + k < text.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  }
  // A sequence cut short at the end never moves past the text.
  pos = std::min(pos + length, text.size());
  return c;
}

// Requires end > 0. Steps back over continuation bytes to the lead byte before `end`, decodes from
// there, and moves `end` to that lead byte.
char32_t previous_code_point(std::string_view text, std::size_t& end) {
  std::size_t start = end - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  std::size_t pos = start;
  const char32_t c = next_code_point(text, pos);
  end = start;
  return c;
}

// Encodes c in one to four bytes by its size: U+00E9 gives C3 A9, U+3000 gives E3 80 80.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Counts the bytes that are not continuation bytes, which for valid UTF-8 is the number of code
// points: "é" is two bytes and counts as one.
std::size_t count_code_points(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Decodes a whole code point at a time, so a no-break space or U+3000 is trimmed as well as an
// ASCII space.
std::string_view trim_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t next = pos;
    if (!is_white_space(next_code_point(text, next))) break;
    pos = next;
  }
  return text.substr(pos);
}

// Walks backwards one code point at a time, so a multi-byte space is removed whole, never leaving
// a partial sequence.
std::string_view trim_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t previous = end;
    if (!is_white_space(previous_code_point(text, previous))) break;
    end = previous;
  }
  return text.substr(0, end);
}

std::string_view trim(std::string_view text) { return trim_end(trim_start(text)); }

// Only A to Z change; every other byte, including every byte of a multi-byte sequence, is copied
// as is.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

namespace {

// Counts as cased any letter of category Lu, Ll or Lt, and any code point whose upper or lower
// mapping differs from itself.
bool is_cased(char32_t c) {
  const auto* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
  const auto category = p->category;
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL ||
         category == UTF8PROC_CATEGORY_LT ||
         utf8proc_toupper(static_cast<utf8proc_int32_t>(c)) != static_cast<utf8proc_int32_t>(c) ||
         utf8proc_tolower(static_cast<utf8proc_int32_t>(c)) != static_cast<utf8proc_int32_t>(c);
}

// Case-ignorable means a few listed punctuation marks plus the nonspacing mark, enclosing mark,
// format, modifier letter and modifier symbol categories.
bool is_case_ignorable(char32_t c) {
  const auto category = utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->category;
  return c == U'\'' || c == U'.' || c == U':' || c == U'^' || c == U'`' || c == 0x00AD || c == 0x2019 ||
         category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME ||
         category == UTF8PROC_CATEGORY_CF || category == UTF8PROC_CATEGORY_LM ||
         category == UTF8PROC_CATEGORY_SK;
}

// Capital sigma becomes final sigma when a cased letter precedes it and none
// follows it (skipping case-ignorable characters on both sides).
bool is_final_sigma(std::string_view text, std::size_t start, std::size_t end) {
  bool cased_before = false;
  // Scans back past case-ignorable code points; the first other code point decides, and reaching
  // the start means no cased letter precedes.
  for (std::size_t pos = start; pos > 0;) {
    const char32_t c = previous_code_point(text, pos);
    if (is_case_ignorable(c)) continue;
    cased_before = is_cased(c);
    break;
  }
  if (!cased_before) return false;
  for (std::size_t pos = end; pos < text.size();) {
    const char32_t c = next_code_point(text, pos);
    if (is_case_ignorable(c)) continue;
    return !is_cased(c);
  }
  // Reaching the end with only case-ignorable code points after the sigma means no cased letter
  // follows, so the sigma is final.
  return true;
}

}  // namespace

std::string to_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = next_code_point(text, pos);
    // U+0130's full lowercase mapping is two code points, which utf8proc_tolower, returning a
    // single code point, cannot give.
    if (c == 0x0130) {
      out += "i\xCC\x87";  // i followed by a combining dot above
    } else if (c == 0x03A3) {
      append_utf8(out, is_final_sigma(text, start, pos) ? 0x03C2 : 0x03C3);
    } else {
      append_utf8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c))));
    }
  }
  return out;
}

}  // namespace scriblon::support
