/*
 * Reads a line-based subset of YAML from the sidecar file into SidecarRenderHints.
 * parse_sidecar_render_hints tracks the top-level block ("render:" or "metadata:"), and under
 * render a section at two spaces and a subsection at four. Key lines go to store_render_key, which
 * dispatches on the section to KeyField tables that map key names to member pointers. Metadata
 * keys at two spaces are stored lowercased. Values lose one pair of matching quotes, and booleans
 * and small numbers become nullopt when they don't parse. Only spaces count as indentation, so a
 * line starting with a tab counts as a top-level line.
 */
#include "render/sidecar_render_hints.h"

#include <array>

#include "support/text_lines.h"
#include "support/unicode.h"
#include "support/unsigned_decimal.h"

namespace scriblon::render {

namespace {

using Hints = SidecarRenderHints;
using Pdf = PdfRenderHints;

// A key paired with a pointer to member lets one generic lookup serve every field of a table;
// several keys may name the same field.
template <typename Record, typename Field>
struct KeyField {
  std::string_view key;
  Field Record::*field;
};

// Matched by key alone below render.header; any subsection the line sits in is ignored.
constexpr std::array<KeyField<Hints, std::string>, 4> kHeaderTexts{{
    {"logo", &Hints::header_logo},
    {"left", &Hints::header_left},
    {"center", &Hints::header_center},
    {"right", &Hints::header_right},
}};

constexpr std::array<KeyField<Hints, std::string>, 6> kCoverTexts{{
    {"title", &Hints::cover_title},
    {"subtitle", &Hints::cover_subtitle},
    {"description", &Hints::cover_description},
    {"date", &Hints::cover_date},
    {"product_image", &Hints::cover_product_image},
    {"background_image", &Hints::cover_background_image},
}};

// A key here overwrites the default path that set_default_asset_paths put in before parsing.
constexpr std::array<KeyField<Hints, std::string>, 11> kTemplatePaths{{
    {"base", &Hints::template_base},
    {"layout", &Hints::template_layout},
    {"header", &Hints::template_header},
    {"cover", &Hints::template_cover},
    {"section", &Hints::template_section},
    {"paragraph", &Hints::template_paragraph},
    {"list", &Hints::template_list},
    {"figure", &Hints::template_figure},
    {"code_block", &Hints::template_code_block},
    {"admonition", &Hints::template_admonition},
    {"table", &Hints::template_table},
}};

// Unlike the other entries, cover and print get no default path in set_default_asset_paths.
constexpr std::array<KeyField<Hints, std::string>, 7> kCssPaths{{
    {"reset", &Hints::css_reset},
    {"variables", &Hints::css_variables},
    {"layout", &Hints::css_layout},
    {"blocks", &Hints::css_blocks},
    {"header", &Hints::css_header},
    {"cover", &Hints::css_cover},
    {"print", &Hints::css_print},
}};

// `assets` keys fill their field only while it is still empty.
constexpr std::array<KeyField<Hints, std::string>, 4> kAssetFallbacks{{
    {"logo", &Hints::header_logo},
    {"header_logo", &Hints::header_logo},
    {"product_image", &Hints::cover_product_image},
    {"cover_background", &Hints::cover_background_image},
}};

// Keyed "subsection.key" below `pdf`.
constexpr std::array<KeyField<Pdf, std::string>, 12> kPdfTexts{{
    {"header.left", &Pdf::pdf_header_left},
    {"header.center", &Pdf::pdf_header_center},
    {"header.right", &Pdf::pdf_header_right},
    {"header.background", &Pdf::pdf_header_background},
    {"header.background_image", &Pdf::pdf_header_background},
    {"footer.left", &Pdf::pdf_footer_left},
    {"footer.center", &Pdf::pdf_footer_center},
    {"footer.right", &Pdf::pdf_footer_right},
    {"footer.background", &Pdf::pdf_footer_background},
    {"footer.background_image", &Pdf::pdf_footer_background},
    {"toc.title", &Pdf::pdf_toc_title},
    {"css.print", &Pdf::pdf_print_css},
}};

// An unrecognised word stores nullopt, which clears a value set earlier in the file.
constexpr std::array<KeyField<Pdf, std::optional<bool>>, 5> kPdfSwitches{{
    {"header.enabled", &Pdf::pdf_header_enabled},
    {"footer.enabled", &Pdf::pdf_footer_enabled},
    {"toc.enabled", &Pdf::pdf_toc_enabled},
    {"options.outline", &Pdf::pdf_outline},
    {"options.sticky_header", &Pdf::pdf_sticky_header},
}};

// The last two keys write the same field, so whichever line comes later in the file wins.
constexpr std::array<KeyField<Pdf, std::optional<std::uint8_t>>, 3> kPdfNumbers{{
    {"toc.max_depth", &Pdf::pdf_toc_max_depth},
    {"breaks.before_section_level", &Pdf::pdf_section_break_level},
    {"pagination.chapter_break_level", &Pdf::pdf_section_break_level},
}};

// A linear scan returning the first matching entry's member inside `record`, or nullptr for an
// unknown key.
template <typename Record, typename Field, std::size_t N>
Field* find_field(Record& record, const std::array<KeyField<Record, Field>, N>& table, std::string_view key) {
  for (const auto& entry : table) {
    if (entry.key == key) return &(record.*entry.field);
  }
  return nullptr;
}

// Returns false for an unknown key, so a caller can try the next table.
template <typename Record, std::size_t N>
bool store_text(Record& record, const std::array<KeyField<Record, std::string>, N>& table,
                std::string_view key, std::string_view value) {
  std::string* field = find_field(record, table, key);
  if (field == nullptr) return false;
  *field = value;
  return true;
}

// Example: subsection "header", key "left" gives "header.left". A key written directly below pdf,
// with no subsection, gives ".left", which matches no table and is dropped.
void store_pdf_key(Pdf& pdf, std::string_view subsection, std::string_view key, std::string_view value) {
  const std::string path = std::string(subsection) + "." + std::string(key);
  if (store_text(pdf, kPdfTexts, path, value)) return;
  if (auto* field = find_field(pdf, kPdfSwitches, path)) {
    *field = parse_yaml_bool(value);
  } else if (auto* number = find_field(pdf, kPdfNumbers, path)) {
    *number = parse_yaml_u8(value);
  }
}

// The views point into the current line and the parser's section strings, so a KeyLine is valid
// only during the store_render_key call.
struct KeyLine {
  std::string_view section;
  std::string_view subsection;
  std::string_view key;
  std::string_view value;
  std::size_t indentation;
};

// Unknown sections and keys are ignored without any error.
void store_render_key(Hints& hints, const KeyLine& line) {
  const auto& [section, subsection, key, value, indentation] = line;
  if (section == "header") {
    if (key == "enabled") {
      hints.header_enabled = parse_yaml_bool(value);
    } else {
      store_text(hints, kHeaderTexts, key, value);
    }
  } else if (section == "cover") {
    if (key == "enabled") {
      hints.cover_enabled = parse_yaml_bool(value);
    } else {
      store_text(hints, kCoverTexts, key, value);
    }
  } else if (section == "outline") {
    if (key == "title") {
      hints.outline_title = value;
    } else if (key == "max_depth") {
      hints.outline_max_depth = parse_yaml_u8(value);
    } else if (key == "enabled") {
      hints.outline_enabled = parse_yaml_bool(value);
    }
  } else if (section == "templates") {
    store_text(hints, kTemplatePaths, key, value);
  } else if (section == "css") {
    store_text(hints, kCssPaths, key, value);
  } else if (section == "assets") {
    // Explicit pdf backgrounds always overwrite, while the fallback keys below only fill an empty
    // field. For the logo, a non-empty header logo therefore wins in either file order: assets
    // written first are overwritten by header, and assets written later are skipped.
    if (key == "pdf_header_background") {
      hints.pdf.pdf_header_background = value;
    } else if (key == "pdf_footer_background") {
      hints.pdf.pdf_footer_background = value;
    } else if (std::string* field = find_field(hints, kAssetFallbacks, key);
               field != nullptr && field->empty()) {
      *field = value;
    }
  } else if (section == "pdf") {
    store_pdf_key(hints.pdf, subsection, key, value);
  } else if (section == "components") {
    // A component switch must sit below a subsection, at six or more spaces. Example:
    // "components:", then "    toc:", then "      enabled: no" stores components["toc"] = false.
    // An unparseable value leaves any earlier entry in place.
    if (!subsection.empty() && key == "enabled" && indentation >= 6) {
      if (const std::optional<bool> enabled = parse_yaml_bool(value)) {
        hints.components[std::string(subsection)] = *enabled;
      }
    }
  }
}

// In None mode every line is skipped until the next top-level line.
enum class Mode { None, Render, Metadata };

}  // namespace

// The template paths and five style sheets get defaults; the cover and print style sheets are left
// as they are.
void set_default_asset_paths(SidecarRenderHints& hints) {
  hints.template_base = "SIDECAR/templates/base.html";
  hints.template_layout = "SIDECAR/templates/layout.html";
  hints.template_header = "SIDECAR/templates/header.html";
  hints.template_cover = "SIDECAR/templates/cover.html";
  hints.template_section = "SIDECAR/templates/section.html";
  hints.template_paragraph = "SIDECAR/templates/paragraph.html";
  hints.template_list = "SIDECAR/templates/list.html";
  hints.template_figure = "SIDECAR/templates/figure.html";
  hints.template_code_block = "SIDECAR/templates/code_block.html";
  hints.template_admonition = "SIDECAR/templates/admonition.html";
  hints.template_table = "SIDECAR/templates/table.html";
  hints.css_reset = "SIDECAR/css/reset.css";
  hints.css_variables = "SIDECAR/css/variables.css";
  hints.css_layout = "SIDECAR/css/layout.css";
  hints.css_blocks = "SIDECAR/css/blocks.css";
  hints.css_header = "SIDECAR/css/header.css";
}

SidecarRenderHints parse_sidecar_render_hints(std::string_view text) {
  SidecarRenderHints hints;
  set_default_asset_paths(hints);

  Mode mode = Mode::None;
  std::string section;
  std::string subsection;

  // Only whole-line comments are skipped; a "#" after a value stays part of the value.
  for (std::string_view raw_line : support::TextLines(text)) {
    // Trimming the end also drops the carriage return of a CRLF ending.
    const std::string_view line = support::trim_end(raw_line);

    const std::string_view content = support::trim_start(line);
    if (content.empty() || content.front() == '#') continue;
    // Counts leading spaces only; min keeps an all-space count within the line's size.
    const std::size_t indentation = std::min(line.find_first_not_of(' '), line.size());

    // Every top-level line ends the current block, and an unknown one such as "pdf:" at column
    // zero switches to None, so its whole block is ignored.
    if (indentation == 0) {
      mode = content == "render:" ? Mode::Render : content == "metadata:" ? Mode::Metadata : Mode::None;
      section.clear();
      subsection.clear();
      continue;
    }
    if (mode == Mode::None) continue;

    const std::size_t colon = content.find(':');
    if (mode == Mode::Metadata) {
      // Only keys at exactly two spaces count. An empty value is skipped, so a nested map's parent
      // key and its deeper children are both dropped; a repeated key overwrites the earlier one.
      if (indentation != 2 || colon == std::string_view::npos) continue;
      const std::string_view key = support::trim(content.substr(0, colon));
      const std::string_view value = yaml_scalar_value(content.substr(colon + 1));
      if (!key.empty() && !value.empty()) hints.metadata[support::ascii_lower(key)] = value;
      continue;
    }

    // A line at two or four spaces ending in ":" opens a section or subsection, with every
    // trailing colon stripped. An empty-valued key such as "    title:" is therefore taken as a
    // subsection, not a key.
    if ((indentation == 2 || indentation == 4) && content.back() == ':') {
      const std::string_view name = content.substr(0, content.find_last_not_of(':') + 1);
      if (indentation == 2) {
        // Opening a new section closes the previous subsection.
        section = name;
        subsection.clear();
      } else {
        subsection = name;
      }
      continue;
    }
    // Render lines with no colon carry no key and are skipped.
    if (colon == std::string_view::npos) continue;
    // Any other line is a key of the current section and subsection, even one at two spaces that
    // carries a value.
    store_render_key(hints, {section, subsection, support::trim(content.substr(0, colon)),
                             yaml_scalar_value(content.substr(colon + 1)), indentation});
  }
  return hints;
}

std::string_view yaml_scalar_value(std::string_view text) {
  const std::string_view trimmed = support::trim(text);
  // Strips one pair of matching outer quotes and nothing more; there is no escape handling.
  // Example: "'x'" becomes x, while a lone "'" stays as it is.
  if (trimmed.size() >= 2 && (trimmed.front() == '\'' || trimmed.front() == '"') &&
      trimmed.back() == trimmed.front()) {
    return trimmed.substr(1, trimmed.size() - 2);
  }
  return trimmed;
}

std::optional<bool> parse_yaml_bool(std::string_view text) {
  const std::string lowered = support::ascii_lower(support::trim(text));
  // Example: " Yes " becomes true; any word other than these six gives nullopt.
  if (lowered == "true" || lowered == "yes" || lowered == "on") return true;
  if (lowered == "false" || lowered == "no" || lowered == "off") return false;
  return std::nullopt;
}

std::optional<std::uint8_t> parse_yaml_u8(std::string_view text) {
  std::string_view digits = support::trim(text);
  // A single leading "+" is accepted, so "+12" gives 12; "256", or anything that does not parse,
  // gives nullopt.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto value = support::parse_unsigned_decimal(digits);
  if (!value || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

}  // namespace scriblon::render
