#pragma once

#include <string>
#include <string_view>

#include "ast/document.h"
#include "render/fill_budget.h"
#include "render/sidecar_render_hints.h"

namespace scriblon::render {

// The @page margin-box style element for the running print header and
// footer, or the empty text when both are off. Their metadata placeholders
// are filled within `budget`.
std::string render_pdf_margin_boxes_css(const ast::Document& document, const SidecarRenderHints& settings,
                                        FillBudget& budget);

// A CSS `content` value: quoted strings and counter(page)/counter(pages) for
// the "{page}"/"{pages}" tokens; "none" for a blank text.
std::string css_content_expr(std::string_view text);

// Escapes a text for the inside of a double-quoted CSS string.
std::string css_string_escape(std::string_view text);

}  // namespace scriblon::render
