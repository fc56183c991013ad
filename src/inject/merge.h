#pragma once

#include <iosfwd>
#include <string_view>

#include "ast/document.h"
#include "support/error_chain.h"

namespace scriblon::inject {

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
