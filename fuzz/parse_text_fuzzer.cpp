// TEXT sources into the parser; every accepted source must also serialise,
// since the driver writes the BASE tree as JSON.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ast/json_writer.h"
#include "parser/parse_text.h"
#include "support/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  // The driver hands the parser valid UTF-8 only.
  if (!scriblon::support::is_valid_utf8(source)) return -1;
  const auto document = scriblon::parser::parse_text(source);
  if (document) (void)scriblon::ast::serialize(*document);
  return 0;
}
