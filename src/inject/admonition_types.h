#pragma once

#include <string>
#include <string_view>

namespace scriblon::inject {

// "tip", "note", "warning", "example", "important" or "admonition", compared
// byte for byte.
bool is_admonition_type(std::string_view type);

// The level of an admonition whose entry gives none: "TIP", "IMPORTANT",
// "WARNING", "EXAMPLE", else "NOTE" (the type's ASCII case is ignored).
std::string default_admonition_level(std::string_view type);

// "note" in any ASCII case ("NOTE", "Note"), nothing else.
bool is_note_level(std::string_view level);

}  // namespace scriblon::inject
