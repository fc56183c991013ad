#pragma once

#include <string>

#include "ast/document.h"
#include "render/render_profile.h"

namespace scriblon::render {

class AssetResolver;
struct SidecarRenderHints;
struct Templates;

// The whole page: header, outline, intro, print cover, contents, style
// sheets and print script as the profile and the settings choose, filled
// into the base template. Style sheets and images are read through
// `resolver`. Never fails.
std::string render_html_from_templates(const ast::Document& document, const Templates& templates,
                                       const SidecarRenderHints& settings,
                                       const AssetResolver& resolver, RenderProfile profile);

}  // namespace scriblon::render
