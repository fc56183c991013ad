/*
 * Checks the built-in template texts by exact size and shape, and read_template's fallback from a
 * configured path to a default path to built-in text. It also checks the read order of
 * Templates::load_with_resolver, using an in-memory resolver that records every path requested. A
 * file counts as a template when it can be read and is valid UTF-8, even when it is empty.
 */
#include "render/templates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "in_memory_asset_resolver.h"
#include "render/builtin_templates.h"
#include "render/sidecar_render_hints.h"

namespace scriblon::render {
namespace {

using ::testing::ElementsAre;
using testing::InMemoryAssetResolver;

TEST(BuiltinTemplates, LengthsAndEndings) {
  const Templates builtin = builtin_templates();
  struct Case {
    // A reference, so the address comparison below can tell which template a case holds.
    const std::string& text;
    std::size_t length;
  };
  // Exact sizes make any change to a built-in text fail here.
  const Case cases[] = {
      {builtin.base, 341},       {builtin.layout, 297},     {builtin.header, 372}, {builtin.cover, 422},
      {builtin.section, 433},    {builtin.paragraph, 35},   {builtin.list, 54},    {builtin.figure, 117},
      {builtin.code_block, 135}, {builtin.admonition, 163}, {builtin.table, 96},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text.size(), c.length) << c.text;
    // Only the base template ends with a line feed.
    EXPECT_EQ(c.text.back() == '\n', &c.text == &builtin.base) << c.text;
    EXPECT_EQ(c.text.find_first_of("\t\r\\"), std::string::npos) << c.text;
  }
  EXPECT_TRUE(builtin.base.starts_with("<!doctype html>\n"));
  EXPECT_TRUE(builtin.base.ends_with("</html>\n"));
  // In the figure's image tag, the alt text is followed directly by the optional width attribute.
  EXPECT_NE(builtin.figure.find("alt=\"{ALT}\"{WIDTH_ATTR}/>"), std::string::npos);
}

TEST(ReadTemplate, FallsBackFromConfiguredToDefaultToBuiltin) {
  InMemoryAssetResolver resolver;
  resolver.add("custom.html", "custom").add("default.html", "default");
  EXPECT_EQ(read_template(resolver, "custom.html", "default.html", "builtin"), "custom");
  EXPECT_EQ(read_template(resolver, "missing.html", "default.html", "builtin"), "default");
  EXPECT_EQ(read_template(resolver, "missing.html", "gone.html", "builtin"), "builtin");
}

TEST(ReadTemplate, EmptyFileIsATemplateButInvalidUtf8IsNot) {
  InMemoryAssetResolver resolver;
  resolver.add("empty.html", "").add("latin1.html", "caf\xE9").add("bom.html", "\xEF\xBB\xBFx");
  // An empty file is returned as the template rather than falling through to the next path.
  EXPECT_EQ(read_template(resolver, "empty.html", "x", "builtin"), "");
  // Latin-1 bytes fail UTF-8 validation, so the file is passed over like a missing one; a byte
  // order mark is valid UTF-8 and is kept.
  EXPECT_EQ(read_template(resolver, "latin1.html", "x", "builtin"), "builtin");
  EXPECT_EQ(read_template(resolver, "bom.html", "x", "builtin"), "\xEF\xBB\xBFx");
}

TEST(ReadTemplate, TriesAnEmptyPathAndTheSamePathTwice) {
  InMemoryAssetResolver resolver;
  EXPECT_EQ(read_template(resolver, "", "", "builtin"), "builtin");
  EXPECT_EQ(read_template(resolver, "a.html", "a.html", "builtin"), "builtin");
  // Every path is requested, even when empty or the same as the one before; none is skipped.
  EXPECT_THAT(resolver.reads(), ElementsAre("", "", "a.html", "a.html"));
}

SidecarRenderHints default_settings() {
  SidecarRenderHints settings;
  set_default_asset_paths(settings);
  return settings;
}

TEST(LoadWithResolver, ReadsEveryTemplateInOrder) {
  SidecarRenderHints settings = default_settings();
  settings.template_section = "mine/section.html";
  InMemoryAssetResolver resolver;
  const Templates templates = Templates::load_with_resolver(settings, resolver);
  EXPECT_EQ(templates.section, kBuiltinSectionTemplate);
  // Each template is requested twice, first at its configured path and then at its default path,
  // which match here except for section. Only the code block tries a third, hyphenated name.
  // Nothing is found, so the built-in section text is used.
  EXPECT_THAT(resolver.reads(),
              ElementsAre("SIDECAR/templates/base.html", "SIDECAR/templates/base.html",
                          "SIDECAR/templates/layout.html", "SIDECAR/templates/layout.html",
                          "SIDECAR/templates/header.html", "SIDECAR/templates/header.html",
                          "SIDECAR/templates/cover.html", "SIDECAR/templates/cover.html", "mine/section.html",
                          "SIDECAR/templates/section.html", "SIDECAR/templates/paragraph.html",
                          "SIDECAR/templates/paragraph.html", "SIDECAR/templates/list.html",
                          "SIDECAR/templates/list.html", "SIDECAR/templates/figure.html",
                          "SIDECAR/templates/figure.html", "SIDECAR/templates/code_block.html",
                          "SIDECAR/templates/code_block.html", "SIDECAR/templates/code-block.html",
                          "SIDECAR/templates/admonition.html", "SIDECAR/templates/admonition.html",
                          "SIDECAR/templates/table.html", "SIDECAR/templates/table.html"));
}

TEST(LoadWithResolver, MissingConfiguredTemplateUsesTheDefaultFile) {
  SidecarRenderHints settings = default_settings();
  settings.template_section = "missing.html";
  InMemoryAssetResolver resolver;
  resolver.add("SIDECAR/templates/section.html", "S");
  EXPECT_EQ(Templates::load_with_resolver(settings, resolver).section, "S");
}

TEST(LoadWithResolver, CodeBlockAlsoAcceptsTheHyphenatedName) {
  const SidecarRenderHints settings = default_settings();
  InMemoryAssetResolver hyphen_only;
  hyphen_only.add("SIDECAR/templates/code-block.html", "hyphen");
  EXPECT_EQ(Templates::load_with_resolver(settings, hyphen_only).code_block, "hyphen");

  InMemoryAssetResolver both;
  both.add("SIDECAR/templates/code-block.html", "hyphen")
      .add("SIDECAR/templates/code_block.html", "underscore");
  // When both files exist, the underscore name wins because it is tried first.
  EXPECT_EQ(Templates::load_with_resolver(settings, both).code_block, "underscore");
}

}  // namespace
}  // namespace scriblon::render
