#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scriblon::render {

// Print settings (`render.pdf.*`).
struct PdfRenderHints {
  std::string pdf_header_left;
  std::string pdf_header_center;
  std::string pdf_header_right;
  std::string pdf_header_background;
  std::string pdf_footer_left;
  std::string pdf_footer_center;
  std::string pdf_footer_right;
  std::string pdf_footer_background;
  std::string pdf_toc_title;
  std::string pdf_print_css;
  std::optional<std::uint8_t> pdf_toc_max_depth;
  std::optional<std::uint8_t> pdf_section_break_level;
  std::optional<bool> pdf_header_enabled;
  std::optional<bool> pdf_footer_enabled;
  std::optional<bool> pdf_toc_enabled;
  std::optional<bool> pdf_outline;
  std::optional<bool> pdf_sticky_header;

  friend bool operator==(const PdfRenderHints&, const PdfRenderHints&) = default;
};

// Everything the sidecar file can choose about the page. A value-initialised
// record is the default: every text empty, every optional unset, both maps
// empty.
struct SidecarRenderHints {
  std::string header_logo;
  std::string header_left;
  std::string header_center;
  std::string header_right;
  std::string cover_title;
  std::string cover_subtitle;
  std::string cover_description;
  std::string cover_date;
  std::string cover_product_image;
  std::string cover_background_image;
  std::string outline_title;
  std::string template_base;
  std::string template_layout;
  std::string template_header;
  std::string template_cover;
  std::string template_section;
  std::string template_paragraph;
  std::string template_list;
  std::string template_figure;
  std::string template_code_block;
  std::string template_admonition;
  std::string template_table;
  std::string css_reset;
  std::string css_variables;
  std::string css_layout;
  std::string css_blocks;
  std::string css_header;
  std::string css_cover;
  std::string css_print;
  PdfRenderHints pdf;
  // Top-level `metadata` section; keys lower-cased, values never empty.
  // Ordered by key so that placeholder expansion is deterministic.
  std::map<std::string, std::string> metadata;
  // `components.<name>.enabled`, the name as written.
  std::map<std::string, bool> components;
  std::optional<std::uint8_t> outline_max_depth;
  std::optional<bool> header_enabled;
  std::optional<bool> cover_enabled;
  std::optional<bool> outline_enabled;

  friend bool operator==(const SidecarRenderHints&, const SidecarRenderHints&) = default;
};

// Sets the eleven template paths and the reset, variables, layout, blocks and
// header style sheet paths to their defaults under "SIDECAR/". `css_cover`
// and `css_print` are left alone.
void set_default_asset_paths(SidecarRenderHints& hints);

// Reads the `render:` and `metadata:` sections of a sidecar file with a line
// scanner of its own. Never fails: anything it does not understand is
// skipped.
SidecarRenderHints parse_sidecar_render_hints(std::string_view text);

// The value after a key's colon: trimmed, and one pair of matching outer
// quotes removed.
std::string_view yaml_scalar_value(std::string_view text);

// true/yes/on and false/no/off in any ASCII case; anything else is unset.
std::optional<bool> parse_yaml_bool(std::string_view text);

// An optional "+" and decimal digits with a value up to 255.
std::optional<std::uint8_t> parse_yaml_u8(std::string_view text);

}  // namespace scriblon::render
