#pragma once

#include <string>

#include "ast/document.h"
#include "render/render_profile.h"

namespace scriblon::render {

// The whole page, reading every file relative to the current directory.
// Never fails.
std::string render_html_profile(const ast::Document& document, RenderProfile profile);

}  // namespace scriblon::render
