#pragma once

#include <string>
#include <utility>

#include "ast/document.h"
#include "inject/block_sequence.h"

namespace scriblon::inject {

// A section opened for editing: its children live in a BlockSequence until
// close() puts them back.
class EditableSection {
 public:
  explicit EditableSection(ast::SectionNode& section)
      : section_(&section), blocks_(std::exchange(section.children, {})) {}

  // The section's number as written, for messages.
  const std::string& number() const { return section_->number; }
  BlockSequence& blocks() { return blocks_; }

  void close() { section_->children = blocks_.release(); }

 private:
  ast::SectionNode* section_;
  BlockSequence blocks_;
};

}  // namespace scriblon::inject
