#pragma once

#include <cstddef>

#include "ast/document.h"
#include "inject/editable_section.h"
#include "inject/problem_reporter.h"
#include "inject/sidecar_entries.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// Each operation places `node` among the section's direct children. On a
// missing target it fails when strict, or warns "...; appending" and appends.

// The first selector given decides: prepend, after_block, before_paragraph,
// after_paragraph, after_list, after_note (the n-th admonition of level
// "note" in any ASCII case); with none, the node is appended.
support::Result<void> insert_node(EditableSection& section, ast::Node node, const TargetSpec& target,
                                  const ProblemReporter& reporter);

// Inserts after the child at position n, of any kind.
support::Result<void> insert_after_block(EditableSection& section, ast::Node node, std::size_t n,
                                         const ProblemReporter& reporter);

}  // namespace scriblon::inject
