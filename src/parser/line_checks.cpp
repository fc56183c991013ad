/*
 * Scans every line in order and returns the first violation: tab, then carriage return, then
 * trailing space, then length.
 */
#include "parser/line_checks.h"

#include "parser/line_error.h"
#include "support/unicode.h"

namespace scriblon::parser {

namespace {

constexpr std::size_t kMaxLineCharacters = 10'000;

}  // namespace

support::Result<void> check_lines(const SourceLines& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // An empty line has nothing to check, and back() below needs a non-empty line.
    if (line.empty()) continue;
    const std::size_t line_number = i + 1;
    if (line.find('\t') != std::string_view::npos) {
      return line_error(line_number, "Tab character is forbidden (spaces only).");
    }
    if (line.find('\r') != std::string_view::npos) {
      return line_error(line_number, "Windows-style CR characters are forbidden.");
    }
    // Only an ASCII space counts here; tabs and carriage returns were refused above.
    if (line.back() == ' ') return line_error(line_number, "Trailing whitespace is forbidden.");
    // A character takes at least one byte, so short lines need no count.
    if (line.size() > kMaxLineCharacters && support::count_code_points(line) > kMaxLineCharacters) {
      return line_error(line_number, "Maximum line length is 10_000 characters.");
    }
  }
  return {};
}

}  // namespace scriblon::parser
