#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ast/document.h"
#include "render/fill_budget.h"
#include "render/render_profile.h"
#include "support/error_chain.h"

namespace scriblon::render {

class AssetResolver;

// Every entry point fills templates within `budget`, which every file it
// reads widens, and fails only when filling would pass it.

// The whole page, reading every file relative to the current directory.
support::Result<std::string> render_html_profile(const ast::Document& document, RenderProfile profile,
                                                 FillBudget budget);

// render_html_profile with the screen profile.
support::Result<std::string> render_html(const ast::Document& document, FillBudget budget);

// The whole page, reading relative paths below the directory `root`.
support::Result<std::string> render_html_embedded_profile(const ast::Document& document,
                                                          std::string_view root, RenderProfile profile,
                                                          FillBudget budget);

// render_html_embedded_profile with the screen profile.
support::Result<std::string> render_html_embedded(const ast::Document& document, std::string_view root,
                                                  FillBudget budget);

// Reads the settings from "SIDECAR/sidecar.yaml" (defaults when it cannot be
// read), loads the templates and assembles the page, all through `resolver`.
support::Result<std::string> render_html_with_resolver_profile(const ast::Document& document,
                                                               const AssetResolver& resolver,
                                                               RenderProfile profile, FillBudget budget);

// A screen page from the built-in templates and the default settings without
// any path, reading relative to the current directory.
support::Result<std::string> render_html_fallback(const ast::Document& document, FillBudget budget);

// The same, through `resolver`.
support::Result<std::string> render_html_fallback_embedded(const ast::Document& document,
                                                           const AssetResolver& resolver, FillBudget budget);

// A file that rendering may read, and what it is to the page.
struct RenderInput {
  std::string_view what;  // "the settings file", "a template", "a style sheet" or "an image"
  std::string path;       // as the renderer opens it through its resolver
};

// Every file that render_html_with_resolver_profile through `resolver` may
// read besides the images of the document's figures and a header logo that
// the title block's metadata names: the settings file, then each template
// path tried until one reads, and each style sheet and image that the
// settings name or that is looked for by default, in any profile, whether it
// exists or not. Reads the settings file and the templates.
std::vector<RenderInput> render_inputs(const AssetResolver& resolver);

}  // namespace scriblon::render
