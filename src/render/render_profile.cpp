#include "render/render_profile.h"

#include <string>

#include "support/unicode.h"

namespace scriblon::render {

std::optional<RenderProfile> parse_render_profile(std::string_view text) {
  std::string name(support::trim(text));
  // Only ASCII letters fold; other characters must match as written.
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (name == "screen" || name == "html" || name == "web") return RenderProfile::Screen;
  if (name == "pdf" || name == "print") return RenderProfile::Pdf;
  return std::nullopt;
}

}  // namespace scriblon::render
