#pragma once

#include <cstddef>

#include "ast/document.h"
#include "inject/editable_section.h"
#include "inject/problem_reporter.h"
#include "inject/sidecar_entries.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// Moves the section's children start..=end (of any kind) into a new
// admonition that takes their place. Level, title hint and id come from the
// entry; its text is not used. A reversed range is an error in both modes; an
// empty section or a range past the end fails when strict and is otherwise
// reported and left alone.
support::Result<void> wrap_block_range_as_admonition(EditableSection& section, const InjectionSpec& entry,
                                                     std::size_t index, std::size_t start, std::size_t end,
                                                     const ProblemReporter& reporter);

}  // namespace scriblon::inject
