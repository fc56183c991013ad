#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ast/document.h"
#include "inject/yaml_value.h"

namespace scriblon::inject {

// An entry's render_hints as a hint map: a mapping becomes the map (keys
// sorted at every depth, an empty mapping an empty map); anything else, or a
// mapping whose keys cannot become JSON keys, gives none.
std::optional<ast::NodeRenderHints> value_to_render_hints(const std::optional<YamlValue>& value);

// value_to_render_hints with `text` stored under `name` when given; an empty
// result gives none.
std::optional<ast::NodeRenderHints> merge_extra_hints(const std::optional<YamlValue>& value,
                                                      std::string_view name,
                                                      const std::optional<std::string>& text);

}  // namespace scriblon::inject
