// SIDECAR texts into the renderer's own settings scanner. It never fails, and
// every text it keeps must still be whole UTF-8: the values are cut out of
// the lines after trimming and unquoting.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/sidecar_render_hints.h"
#include "support/unicode.h"

namespace {

using scriblon::render::PdfRenderHints;
using scriblon::render::SidecarRenderHints;

// Aborting, rather than returning, makes libFuzzer keep the input as a crash.
void require_utf8(std::string_view text) {
  if (!scriblon::support::is_valid_utf8(text)) std::abort();
}

// Runs every checked text of one scan result through require_utf8: the named string fields, the
// pdf strings, metadata keys and values, and component names.
void check_texts(const SidecarRenderHints& hints) {
  // Pointers to members let one loop cover all twenty-nine fields. A string field added to
  // SidecarRenderHints but left out of this list is never checked.
  for (const std::string SidecarRenderHints::*field : {&SidecarRenderHints::header_logo,
                                                       &SidecarRenderHints::header_left,
                                                       &SidecarRenderHints::header_center,
                                                       &SidecarRenderHints::header_right,
                                                       &SidecarRenderHints::cover_title,
                                                       &SidecarRenderHints::cover_subtitle,
                                                       &SidecarRenderHints::cover_description,
                                                       &SidecarRenderHints::cover_date,
                                                       &SidecarRenderHints::cover_product_image,
                                                       &SidecarRenderHints::cover_background_image,
                                                       &SidecarRenderHints::outline_title,
                                                       &SidecarRenderHints::template_base,
                                                       &SidecarRenderHints::template_layout,
                                                       &SidecarRenderHints::template_header,
                                                       &SidecarRenderHints::template_cover,
                                                       &SidecarRenderHints::template_section,
                                                       &SidecarRenderHints::template_paragraph,
                                                       &SidecarRenderHints::template_list,
                                                       &SidecarRenderHints::template_figure,
                                                       &SidecarRenderHints::template_code_block,
                                                       &SidecarRenderHints::template_admonition,
                                                       &SidecarRenderHints::template_table,
                                                       &SidecarRenderHints::css_reset,
                                                       &SidecarRenderHints::css_variables,
                                                       &SidecarRenderHints::css_layout,
                                                       &SidecarRenderHints::css_blocks,
                                                       &SidecarRenderHints::css_header,
                                                       &SidecarRenderHints::css_cover,
                                                       &SidecarRenderHints::css_print}) {
    // .* applies the member pointer to this hints object, giving the field's string.
    require_utf8(hints.*field);
  }
  // These ten fields belong to the nested pdf member, so they are reached through hints.pdf rather
  // than hints.
  for (const std::string PdfRenderHints::*field :
       {&PdfRenderHints::pdf_header_left, &PdfRenderHints::pdf_header_center,
        &PdfRenderHints::pdf_header_right, &PdfRenderHints::pdf_header_background,
        &PdfRenderHints::pdf_footer_left, &PdfRenderHints::pdf_footer_center,
        &PdfRenderHints::pdf_footer_right, &PdfRenderHints::pdf_footer_background,
        &PdfRenderHints::pdf_toc_title, &PdfRenderHints::pdf_print_css}) {
    require_utf8(hints.pdf.*field);
  }
  // Both sides of each metadata entry are cut from sidecar lines, so both must be whole UTF-8.
  for (const auto& [key, value] : hints.metadata) {
    require_utf8(key);
    require_utf8(value);
    if (value.empty()) std::abort();  // empty metadata values are never stored
  }
  // Only the component names are checked; the values stored with them are not read here.
  for (const auto& entry : hints.components) require_utf8(entry.first);
}

}  // namespace

// Returning -1 for non-UTF-8 input tells libFuzzer to keep it out of the corpus, since the
// renderer never sees such text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The renderer reads the file with read_text, which refuses invalid UTF-8.
  if (!scriblon::support::is_valid_utf8(text)) return -1;
  // The scan result is a temporary, checked once and dropped; only abort signals a failure.
  check_texts(scriblon::render::parse_sidecar_render_hints(text));
  return 0;
}
