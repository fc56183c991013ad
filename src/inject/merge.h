#pragma once

#include <iosfwd>
#include <string_view>

#include "ast/document.h"
#include "inject/sidecar_entries.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// The reclassify and injection lists of a SIDECAR text, read as merging
// reads them (a failure is the merge's error).
support::Result<SidecarRoot> read_sidecar_entries(std::string_view sidecar_text);

// Applies lists read by read_sidecar_entries to a copy of `base`, as
// merge_basic_ast_and_sidecar_yaml does.
support::Result<ast::Document> merge_sidecar_entries(const ast::Document& base, const SidecarRoot& entries,
                                                     bool strict);

// The same, writing the warning lines to `warnings`.
support::Result<ast::Document> merge_sidecar_entries(const ast::Document& base, const SidecarRoot& entries,
                                                     bool strict, std::ostream& warnings);

// Applies the SIDECAR file's reclassify and injection lists to a copy of
// `base`. In lenient mode (strict == false) problems that can be passed over
// are printed as "WARN: ..." lines on standard error.
support::Result<ast::Document> merge_basic_ast_and_sidecar_yaml(const ast::Document& base,
                                                                std::string_view sidecar_text, bool strict);

// The same, writing the warning lines to `warnings`.
support::Result<ast::Document> merge_basic_ast_and_sidecar_yaml(const ast::Document& base,
                                                                std::string_view sidecar_text, bool strict,
                                                                std::ostream& warnings);

}  // namespace scriblon::inject
