/*
 * Runs the parse as a pipeline: UTF-8 check, per-line checks, pattern compilation, locating the
 * first heading, then cover and sections, stopping at the first failing stage. The cover takes the
 * lines before the first heading, and the sections start at that heading.
 */
#include "parser/parse_text.h"

#include "parser/cover.h"
#include "parser/heading_rule.h"
#include "parser/line_checks.h"
#include "parser/line_patterns.h"
#include "parser/sections.h"
#include "parser/source_lines.h"
#include "support/unicode.h"

namespace scriblon::parser {

support::Result<ast::Document> parse_text(std::string_view source) {
  // Everything below reads the source as UTF-8.
  if (!support::is_valid_utf8(source)) return support::fail(support::kInvalidUtf8Text);

  const SourceLines lines(source);
  if (auto checked = check_lines(lines); !checked) return std::unexpected(checked.error());

  auto patterns = LinePatterns::compile();
  if (!patterns) return std::unexpected(patterns.error());

  const std::optional<std::size_t> body_start = find_body_start(lines, patterns->heading);
  auto cover = parse_cover(lines, body_start.value_or(lines.size()), *patterns);
  if (!cover) return std::unexpected(cover.error());

  auto sections = parse_sections(lines, body_start.value_or(0), *patterns);
  if (!sections) return std::unexpected(sections.error());

  ast::Document document;
  // The cover node is filled by copying before the moves below empty cover's members; a missing
  // subtitle or description becomes an empty string here but stays absent at document level.
  document.cover = ast::DocumentCover{.type = "cover",
                                      .title = cover->title,
                                      .subtitle = cover->subtitle.value_or(""),
                                      .description = cover->description.value_or(""),
                                      .metadata = cover->metadata};
  document.title = std::move(cover->title);
  document.subtitle = std::move(cover->subtitle);
  document.description = std::move(cover->description);
  document.metadata = std::move(cover->metadata);
  document.children = std::move(*sections);
  return document;
}

}  // namespace scriblon::parser
