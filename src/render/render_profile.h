#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scriblon::render {

enum class RenderProfile : std::uint8_t { Screen = 0, Pdf = 1 };

// "screen", "html", "web" -> Screen; "pdf", "print" -> Pdf (trimmed, ASCII
// case-insensitive); anything else -> none.
std::optional<RenderProfile> parse_render_profile(std::string_view text);

}  // namespace scriblon::render
