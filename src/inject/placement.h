#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ast/document.h"
#include "inject/problem_reporter.h"
#include "inject/sidecar_entries.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// Each operation places `node` among the section's direct children. On a
// missing target it fails when strict, or warns "...; appending" and appends.

// The first selector given decides: prepend, after_block, before_paragraph,
// after_paragraph, after_list, after_note; with none, the node is appended.
support::Result<void> insert_node(ast::SectionNode& section, ast::Node node, const TargetSpec& target,
                                  const ProblemReporter& reporter);

// Inserts after the child at position n, of any kind.
support::Result<void> insert_after_block(ast::SectionNode& section, ast::Node node, std::size_t n,
                                         const ProblemReporter& reporter);

// Inserts after position `match`; `label` and `n` name the missing target.
support::Result<void> insert_after_matched(ast::SectionNode& section, ast::Node node,
                                           std::optional<std::size_t> match,
                                           const ProblemReporter& reporter, std::string_view label,
                                           std::size_t n);

// Position of the child that is the n-th (from 0) to satisfy `predicate`.
std::optional<std::size_t> nth_block_index(const std::vector<ast::Node>& children, std::size_t n,
                                           bool (*predicate)(const ast::Node&));

// An admonition whose level is "note" in any ASCII case.
bool matches_note_admonition(const ast::Node& node);

}  // namespace scriblon::inject
