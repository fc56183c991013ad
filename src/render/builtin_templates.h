#pragma once

#include <string_view>

#include "render/templates.h"

namespace scriblon::render {

// The template texts used when a project supplies no file for a template.
extern const std::string_view kBuiltinBaseTemplate;
extern const std::string_view kBuiltinLayoutTemplate;
extern const std::string_view kBuiltinHeaderTemplate;
extern const std::string_view kBuiltinCoverTemplate;
extern const std::string_view kBuiltinSectionTemplate;
extern const std::string_view kBuiltinParagraphTemplate;
extern const std::string_view kBuiltinListTemplate;
extern const std::string_view kBuiltinFigureTemplate;
extern const std::string_view kBuiltinCodeBlockTemplate;
extern const std::string_view kBuiltinAdmonitionTemplate;
extern const std::string_view kBuiltinTableTemplate;

// All eleven built-in texts.
Templates builtin_templates();

}  // namespace scriblon::render
