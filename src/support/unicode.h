#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scriblon::support {

// True for the Unicode White_Space characters.
bool is_white_space(char32_t c);

// True when `text` is well-formed UTF-8 (no surrogates, no overlongs).
bool is_valid_utf8(std::string_view text);

// The message for a text that is not UTF-8.
inline constexpr const char* kInvalidUtf8Text = "stream did not contain valid UTF-8";

// Decodes the code point starting at `pos` and moves `pos` past it. Meant
// for valid UTF-8; on other bytes it yields some value but never reads or
// moves past the end of the text.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Decodes the code point that ends just before `end` of valid UTF-8 text and
// moves `end` to its first byte.
char32_t previous_code_point(std::string_view text, std::size_t& end);

// Appends the UTF-8 encoding of `c`.
void append_utf8(std::string& out, char32_t c);

// Number of Unicode scalar values in valid UTF-8 text.
std::size_t count_code_points(std::string_view text);

// Removes White_Space characters at both ends / the start / the end.
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);

// Lowers A to Z only; every other byte stays, so UTF-8 text stays intact.
std::string ascii_lower(std::string_view text);

// Full Unicode lower-casing (including the context-free multi-character
// mapping of U+0130 and the final form of capital sigma).
std::string to_lower(std::string_view text);

}  // namespace scriblon::support
