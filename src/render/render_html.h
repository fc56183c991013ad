#pragma once

#include <string>
#include <string_view>

#include "ast/document.h"
#include "render/render_profile.h"

namespace scriblon::render {

class AssetResolver;

// The whole page, reading every file relative to the current directory.
// Never fails.
std::string render_html_profile(const ast::Document& document, RenderProfile profile);

// render_html_profile with the screen profile.
std::string render_html(const ast::Document& document);

// The whole page, reading relative paths below the directory `root`.
std::string render_html_embedded_profile(const ast::Document& document, std::string_view root,
                                         RenderProfile profile);

// render_html_embedded_profile with the screen profile.
std::string render_html_embedded(const ast::Document& document, std::string_view root);

// Reads the settings from "SIDECAR/sidecar.yaml" (defaults when it cannot be
// read), loads the templates and assembles the page, all through `resolver`.
std::string render_html_with_resolver_profile(const ast::Document& document,
                                              const AssetResolver& resolver,
                                              RenderProfile profile);

// A screen page from the built-in templates and the default settings without
// any path, reading relative to the current directory.
std::string render_html_fallback(const ast::Document& document);

// The same, through `resolver`.
std::string render_html_fallback_embedded(const ast::Document& document,
                                          const AssetResolver& resolver);

}  // namespace scriblon::render
