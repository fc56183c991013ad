#include "render/render_profile.h"

#include <string>

#include "support/unicode.h"

namespace scriblon::render {

std::optional<RenderProfile> parse_render_profile(std::string_view text) {
  // Only ASCII letters fold; other characters must match as written.
  const std::string name = support::ascii_lower(support::trim(text));
  if (name == "screen" || name == "html" || name == "web") return RenderProfile::Screen;
  if (name == "pdf" || name == "print") return RenderProfile::Pdf;
  return std::nullopt;
}

}  // namespace scriblon::render
