/*
 * Reads the cover region in three steps: a title paragraph after any leading blank lines, an
 * optional unindented description paragraph, then indented lines that are each either metadata or
 * free comment text. Metadata keys are matched without regard to case against a fixed set of
 * canonical names, and unknown or repeated keys are refused. The required fields are validated
 * before the comment lines are stored under a reserved key.
 */
#include "parser/cover.h"

#include <array>
#include <vector>

#include "parser/line_error.h"
#include "parser/paragraphs.h"
#include "support/unicode.h"

namespace scriblon::parser {

namespace {

struct MetadataKey {
  std::string_view lower;
  std::string_view canonical;
};

// Each entry pairs an accepted key in lowercase with the spelling stored in the metadata; only
// these five keys are accepted.
constexpr std::array<MetadataKey, 5> kMetadataKeys = {{
    {"author", "Author"},
    {"version", "Version"},
    {"language", "Language"},
    {"comments", "Comments"},
    {"status", "Status"},
}};

// It begins with an underscore, which the metadata pattern's first character class excludes, so no
// written key can collide with it.
constexpr std::string_view kCommentsKey = "_comments";

// The whole key is lowercased before comparing, so 'AUTHOR' and 'author' both give 'Author';
// 'Author Name' gives nullopt.
std::optional<std::string_view> canonical_key(std::string_view key) {
  const std::string lower = support::ascii_lower(key);
  for (const MetadataKey& entry : kMetadataKeys) {
    if (entry.lower == lower) return entry.canonical;
  }
  return std::nullopt;
}

std::size_t skip_blank_lines(const SourceLines& lines, std::size_t index, std::size_t end) {
  while (index < end && lines.is_blank(index)) ++index;
  return index;
}

// This runs after every line has been read, so a missing field is reported without a line number;
// Language is optional but checked when present.
support::Result<void> validate_metadata(const ast::Metadata& metadata, const LinePatterns& patterns) {
  if (!metadata.contains("Author")) {
    return support::fail("Cover validation error: missing mandatory metadata field 'Author'.");
  }
  const auto version = metadata.find("Version");
  if (version == metadata.end()) {
    return support::fail("Cover validation error: missing mandatory metadata field 'Version'.");
  }
  if (!patterns.version.matches(version->second)) {
    return support::fail("Cover validation error: 'Version' must match vYYYY.MM.DD or vYYYY.MM.DD-XXX.");
  }
  const auto language = metadata.find("Language");
  if (language != metadata.end() && !patterns.language.matches(language->second)) {
    return support::fail(
        "Cover validation error: 'Language' should be a short lowercase code like 'en' or "
        "'hu'.");
  }
  return {};
}

}  // namespace

support::Result<Cover> parse_cover(const SourceLines& lines, std::size_t cover_end,
                                   const LinePatterns& patterns) {
  Cover cover;

  // The three title messages name line 1 whatever blank lines come first.
  const std::size_t title_start = skip_blank_lines(lines, 0, cover_end);
  // The cover region is empty or all blank, for example when the first heading is on the first
  // line.
  if (title_start == cover_end) {
    return support::fail("Line 1: Missing Title Paragraph (line 1 must be Title).");
  }
  const ParagraphLines title = consume_paragraph_lines(lines, cover_end, title_start, nullptr);
  for (std::string_view line : title.lines) {
    if (starts_with_space(line)) {
      return support::fail("Line 1: Title Paragraph lines must not start with whitespace.");
    }
  }
  // This is tested after the whitespace check, so a three-line title with an indented line reports
  // the whitespace error.
  if (title.lines.size() >= 3) {
    return support::fail("Line 1: Title Paragraph may contain maximum 2 lines (title + optional subtitle).");
  }
  // title.lines is non-empty here because title_start is a non-blank line before cover_end.
  cover.title = std::string(title.lines[0]);
  if (title.lines.size() == 2) cover.subtitle = std::string(title.lines[1]);

  std::size_t i = skip_blank_lines(lines, title.stop, cover_end);
  // An indented line here starts the metadata and comment area instead, so no description is read.
  if (i < cover_end && !starts_with_space(lines[i])) {
    const ParagraphLines description = consume_paragraph_lines(lines, cover_end, i, nullptr);
    cover.description = join_lines(description.lines);
    i = description.stop;
  }

  std::vector<std::string_view> comments;
  for (; i < cover_end; ++i) {
    if (lines.is_blank(i)) continue;
    const std::string_view line = lines[i];
    const std::size_t line_number = i + 1;
    if (!starts_with_space(line)) {
      return line_error(line_number,
                        "Cover Meta / Comment lines must start with at least one leading space.");
    }
    // Only ASCII spaces are stripped to form rest.
    const std::string_view rest = line.substr(line.find_first_not_of(' '));
    const auto fields = patterns.metadata.capture(rest);
    // A line that fails the metadata pattern, such as one with no colon, becomes a comment and is
    // not an error.
    if (!fields) {
      comments.push_back(rest);
      continue;
    }
    const std::string_view key = support::trim((*fields)[1]);
    const std::string_view value = support::trim((*fields)[2]);
    // This comes before the key lookup, so 'Foo:' reports an empty value and not an unknown key.
    if (value.empty()) {
      return line_error(line_number, "Metadata '" + std::string(key) + "' must have a non-empty value.");
    }
    const auto canonical = canonical_key(key);
    if (!canonical) {
      return line_error(line_number, "Unknown metadata key '" + std::string(key) + "' is forbidden in v1.");
    }
    // Keys are compared after normalising, so 'author: a' and 'Author: b' together are refused;
    // the stored value is the trimmed text.
    const auto [slot, inserted] = cover.metadata.try_emplace(std::string(*canonical), value);
    if (!inserted) {
      return line_error(line_number,
                        "Duplicate metadata key '" + std::string(*canonical) + "' is forbidden.");
    }
  }

  if (auto valid = validate_metadata(cover.metadata, patterns); !valid) {
    return std::unexpected(valid.error());
  }
  // This is added after validation, so the reserved key never takes part in the mandatory-field
  // checks.
  if (!comments.empty()) cover.metadata.emplace(kCommentsKey, join_lines(comments));
  return cover;
}

}  // namespace scriblon::parser
