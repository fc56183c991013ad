#pragma once

// Helpers for the parser tests: a valid cover to put sections under, and the
// error text of a failed parse.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ast/document.h"
#include "parser/parse_text.h"

namespace scriblon::parser::testing {

// Five lines, so the body begins on line 6.
inline constexpr std::string_view kCover = "Title\n\n Author: Ann\n Version: v2024.01.31\n\n";
inline constexpr std::size_t kFirstBodyLine = 6;

inline std::string with_cover(std::string_view body) { return std::string(kCover) + std::string(body); }

// The message of a failed parse, or "ok" when it succeeded.
inline std::string parse_error(std::string_view source) {
  const auto result = parse_text(source);
  if (result) return "ok";
  EXPECT_TRUE(result.error().causes().empty());
  return result.error().message();
}

// The sections of a source that must parse.
inline std::vector<ast::Node> parse_sections_of(std::string_view body) {
  auto result = parse_text(with_cover(body));
  EXPECT_TRUE(result) << (result ? "" : result.error().message());
  return result ? std::move(result->children) : std::vector<ast::Node>{};
}

inline const ast::SectionNode& section_at(const std::vector<ast::Node>& sections, std::size_t i) {
  return std::get<ast::SectionNode>(sections.at(i));
}

}  // namespace scriblon::parser::testing
