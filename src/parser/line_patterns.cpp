/*
 * Compiles the line parsers' regular expressions in a fixed order and returns the first compile
 * error; the shared whitespace class is pasted into each pattern by string literal concatenation.
 */
#include "parser/line_patterns.h"

#include <string>

namespace scriblon::parser {

namespace {

// Exactly the Unicode White_Space set. PCRE2's own \s under UCP also takes
// U+180E, which is not White_Space.
#define WS \
  "[\\x{9}-\\x{D}\\x{20}\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}]"

// A heading number is dot-separated digits with an optional final dot, such as '2.1.' or '3',
// followed by whitespace and a non-empty title.
constexpr const char* kHeading = "^(\\d+(?:\\.\\d+)*\\.?)" WS "+(.+)$";
constexpr const char* kBullet = "^(" WS "*)-" WS "+(.+)$";
constexpr const char* kOrderedItem = "^(\\d+)\\)" WS "+(.+)$";
// A key starts with a letter and may hold spaces, underscores and hyphens; the value may be empty,
// which parse_cover reports separately.
constexpr const char* kMetadata = "^([A-Za-z][A-Za-z0-9 _-]*):" WS "*(.*)$";
constexpr const char* kVersion = "^v\\d{4}\\.\\d{2}\\.\\d{2}(?:-\\d+)?$";
constexpr const char* kLanguage = "^[a-z]{2,8}$";

#undef WS

}  // namespace

support::Result<LinePatterns> LinePatterns::compile() {
  auto heading = Regex::compile(kHeading);
  if (!heading) return std::unexpected(heading.error());
  auto bullet = Regex::compile(kBullet);
  if (!bullet) return std::unexpected(bullet.error());
  auto ordered_item = Regex::compile(kOrderedItem);
  if (!ordered_item) return std::unexpected(ordered_item.error());
  auto metadata = Regex::compile(kMetadata);
  if (!metadata) return std::unexpected(metadata.error());
  auto version = Regex::compile(kVersion);
  if (!version) return std::unexpected(version.error());
  auto language = Regex::compile(kLanguage);
  if (!language) return std::unexpected(language.error());
  // The fields are positional, so this order must follow the declaration order of LinePatterns.
  return LinePatterns{std::move(*heading),  std::move(*bullet),  std::move(*ordered_item),
                      std::move(*metadata), std::move(*version), std::move(*language)};
}

}  // namespace scriblon::parser
