/*
 * Checks that parse_render_profile trims white space, Unicode included, and folds ASCII case only.
 * It maps screen, html and web to Screen and pdf and print to Pdf. Any other text, inner spaces or
 * trailing punctuation included, gives no profile.
 */
#include "render/render_profile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace scriblon::render {
namespace {

TEST(ParseRenderProfile, NamesTrimmedAndAsciiCaseFolded) {
  struct Case {
    std::string text;
    std::optional<RenderProfile> expected;
  };
  const Case cases[] = {
      {"screen", RenderProfile::Screen},
      {"HTML", RenderProfile::Screen},
      {"web", RenderProfile::Screen},
      {" PDF ", RenderProfile::Pdf},
      {"Print", RenderProfile::Pdf},
      {"\tpdf\n", RenderProfile::Pdf},
      {"\u00A0pdf\u3000", RenderProfile::Pdf},  // Unicode white space is trimmed too
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"pdf.", std::nullopt},
      {"screens", std::nullopt},
      {"p df", std::nullopt},
      {"\u0130\u0307print", std::nullopt},  // no non-ASCII case folding
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_render_profile(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace scriblon::render
