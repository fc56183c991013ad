#pragma once

#include <cstddef>
#include <string_view>

#include "ast/document.h"
#include "inject/editable_section.h"
#include "inject/problem_reporter.h"
#include "inject/sidecar_entries.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// Builds an injection entry's node and places it in `section` (or, for an
// admonition with a complete range pair, wraps that range). Nothing changes
// when the entry lacks what its kind requires.
using NodeBuilder = support::Result<void> (*)(EditableSection& section, const InjectionSpec& entry,
                                              std::size_t index, const ProblemReporter& reporter);

// The builder for an injection type, or nullptr when the type is unsupported.
NodeBuilder builder_for(std::string_view type);

}  // namespace scriblon::inject
