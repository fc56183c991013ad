#pragma once

#include <string>
#include <vector>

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

// Every style sheet that a page with `settings` may inline: the screen
// sheets, the cover sheet and the print sheet (an empty path where unset).
std::vector<std::string> style_sheet_paths(const SidecarRenderHints& settings);

// Every image that a page with `settings` may embed besides the document's
// own (figures, a header logo from the title block's metadata): the header
// logo (an empty path where unset) and the cover images.
std::vector<std::string> image_paths(const SidecarRenderHints& settings);

}  // namespace scriblon::render
