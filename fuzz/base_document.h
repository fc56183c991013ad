#pragma once

// A small TEXT source with every kind of block that SIDECAR entries can aim
// at: sections at two levels, paragraphs, a nested bullet list and an
// ordered list.

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "ast/document.h"
#include "parser/parse_text.h"

namespace scriblon::fuzz {

inline constexpr std::string_view kBaseText =
    "Fuzz Base\n"
    "A document to inject into\n"
    "\n"
    " Author: Fuzz Tester\n"
    " Version: v2026.01.01\n"
    "\n"
    "1. First\n"
    "\n"
    "First paragraph with example.org in it.\n"
    "\n"
    "Second paragraph.\n"
    "\n"
    "- item a\n"
    "  - nested b\n"
    "- item c\n"
    "\n"
    "1.1 Inner\n"
    "\n"
    "Inner paragraph.\n"
    "\n"
    "2. Second\n"
    "\n"
    "1) first\n"
    "2) second\n"
    "\n"
    "Paragraph after the list.\n"
    "\n"
    "3. Empty\n";

inline const ast::Document& base_document() {
  static const ast::Document kDocument = [] {
    auto parsed = parser::parse_text(kBaseText);
    if (!parsed) {
      std::cerr << "fuzz base document does not parse: " << parsed.error().report() << "\n";
      std::abort();
    }
    return *std::move(parsed);
  }();
  return kDocument;
}

}  // namespace scriblon::fuzz
