#pragma once

#include <string>

#include "ast/document.h"
#include "render/render_profile.h"
#include "support/error_chain.h"

namespace scriblon::render {

class AssetResolver;
class FillBudget;
struct SidecarRenderHints;
struct Templates;

// The whole page: header, outline, intro, print cover, contents, style
// sheets and print script as the profile and the settings choose, filled
// into the base template. Style sheets and images are read through
// `resolver`. Fails only when filling would pass `budget`.
support::Result<std::string> render_html_from_templates(const ast::Document& document,
                                                        const Templates& templates,
                                                        const SidecarRenderHints& settings,
                                                        const AssetResolver& resolver, RenderProfile profile,
                                                        FillBudget& budget);

}  // namespace scriblon::render
