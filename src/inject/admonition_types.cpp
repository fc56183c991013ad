/*
 * Decides which entry types count as admonitions, picks the default level for a type, and
 * recognises the note level, using support's ASCII lowering for the case-blind checks.
 */
#include "inject/admonition_types.h"

#include <algorithm>
#include <array>

#include "support/unicode.h"

namespace scriblon::inject {

bool is_admonition_type(std::string_view type) {
  constexpr std::array<std::string_view, 6> types{"tip",     "note",      "warning",
                                                  "example", "important", "admonition"};
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::string default_admonition_level(std::string_view type) {
  const std::string lowered = support::ascii_lower(type);
  if (lowered == "tip") return "TIP";
  if (lowered == "important") return "IMPORTANT";
  if (lowered == "warning") return "WARNING";
  if (lowered == "example") return "EXAMPLE";
  // Any other type, "admonition" or an unknown one, falls back to NOTE.
  return "NOTE";
}

bool is_note_level(std::string_view level) {
  // The length check turns away any level that cannot match before a lowered copy is built.
  return level.size() == 4 && support::ascii_lower(level) == "note";
}

}  // namespace scriblon::inject
