// SIDECAR texts merged into a fixed BASE document, strictly and leniently.
// The BASE tree must come out unchanged and every FINAL tree must serialise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "ast/json_writer.h"
#include "base_document.h"
#include "inject/merge.h"
#include "support/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view sidecar(reinterpret_cast<const char*>(data), size);
  // The driver reads the SIDECAR file as UTF-8 text and refuses anything else.
  if (!scriblon::support::is_valid_utf8(sidecar)) return -1;

  const scriblon::ast::Document& base = scriblon::fuzz::base_document();
  static const scriblon::ast::Document pristine = base;
  for (const bool strict : {false, true}) {
    std::ostringstream warnings;
    const auto merged = scriblon::inject::merge_basic_ast_and_sidecar_yaml(base, sidecar, strict, warnings);
    if (merged) (void)scriblon::ast::serialize(*merged);
  }
  if (!(base == pristine)) std::abort();
  return 0;
}
