#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/document.h"

namespace scriblon::inject {

// Finds the first section in pre-order (descending into sections only) whose
// number equals the one asked for, both with their trailing "." removed.
// Without nested sections a lookup scans nothing. Stays valid while only
// sections' children change: edits never add sections and never touch the
// top-level list.
class SectionIndex {
 public:
  explicit SectionIndex(std::vector<ast::Node>& top_level);
  ast::SectionNode* find(std::string_view number) const;
  bool has_nested_sections() const { return has_nested_sections_; }

 private:
  std::vector<ast::Node>& top_level_;
  // Sections nested in sections are rare; with any, lookups fall back to the
  // search so that moved sections are found exactly as the search finds them.
  bool has_nested_sections_ = false;
  std::unordered_map<std::string_view, ast::SectionNode*> first_by_number_;
};

}  // namespace scriblon::inject
