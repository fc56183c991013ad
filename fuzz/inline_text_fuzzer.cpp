// render_inline_text against the straightforward reference that the renderer
// tests use: the scan written out character by character, retrying every
// letter and digit of a word that is no domain. The reference is quadratic,
// which is why scripts/fuzz keeps this target's inputs short.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "render/inline_text.h"
#include "render/inline_text_reference.h"
#include "support/unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Paragraph and list-item texts come out of the parser, so they are UTF-8.
  if (!scriblon::support::is_valid_utf8(text)) return -1;
  const std::string actual = scriblon::render::render_inline_text(text);
  const std::string expected = scriblon::render::testing::reference::render(text);
  if (actual != expected) {
    std::fprintf(
        stderr,
        "render_inline_text differs from the reference\n  input:    %s\n  actual:   %s\n  expected: %s\n",
        std::string(text).c_str(), actual.c_str(), expected.c_str());
    std::abort();
  }
  return 0;
}
