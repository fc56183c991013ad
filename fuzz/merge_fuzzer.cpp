// SIDECAR texts merged into a fixed BASE document, leniently and strictly.
// Besides crashes it checks what the two modes promise each other: strict
// mode never warns; it succeeds exactly when lenient mode succeeds without a
// warning, and then both give the same FINAL tree. The BASE tree must come
// out unchanged.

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
  static const scriblon::ast::Document kPristine = base;
  std::ostringstream lenient_warnings;
  const auto lenient =
      scriblon::inject::merge_basic_ast_and_sidecar_yaml(base, sidecar, false, lenient_warnings);
  std::ostringstream strict_warnings;
  const auto strict =
      scriblon::inject::merge_basic_ast_and_sidecar_yaml(base, sidecar, true, strict_warnings);

  if (!strict_warnings.str().empty()) std::abort();
  const bool lenient_clean = lenient && lenient_warnings.str().empty();
  if (strict.has_value() != lenient_clean) std::abort();
  // Both modes must write the same JSON.
  if (strict && scriblon::ast::serialize(*strict) != scriblon::ast::serialize(*lenient)) std::abort();
  if (lenient) (void)scriblon::ast::serialize(*lenient);
  if (!(base == kPristine)) std::abort();
  return 0;
}
