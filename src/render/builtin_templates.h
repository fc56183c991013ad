#pragma once

#include <string_view>

#include "render/templates.h"

namespace scriblon::render {

// The template texts used when a project supplies no file for a template.
extern const std::string_view builtin_base_template;
extern const std::string_view builtin_layout_template;
extern const std::string_view builtin_header_template;
extern const std::string_view builtin_cover_template;
extern const std::string_view builtin_section_template;
extern const std::string_view builtin_paragraph_template;
extern const std::string_view builtin_list_template;
extern const std::string_view builtin_figure_template;
extern const std::string_view builtin_code_block_template;
extern const std::string_view builtin_admonition_template;
extern const std::string_view builtin_table_template;

// All eleven built-in texts.
Templates builtin_templates();

}  // namespace scriblon::render
