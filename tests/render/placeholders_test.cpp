#include "render/placeholders.h"

#include <gtest/gtest.h>

#include <string>

#include "render/escape_html.h"

namespace scriblon::render {
namespace {

TEST(Tpl, AppliesPairsInOrderOnePassEach) {
  EXPECT_EQ(tpl("a{X}b", {}), "a{X}b");
  EXPECT_EQ(tpl("{X}-{X}-{X}", {{"{X}", "1"}}), "1-1-1");
  EXPECT_EQ(tpl("[{X}]", {{"{X}", "a{X}b"}}), "[a{X}b]");
  EXPECT_EQ(tpl("{A}", {{"{A}", "{B}"}, {"{B}", "x"}}), "x");
  EXPECT_EQ(tpl("{B}", {{"{A}", "x"}, {"{B}", "{A}"}}), "{A}");
  EXPECT_EQ(tpl("{title} {TITLE}", {{"{TITLE}", "T"}}), "{title} T");
  EXPECT_EQ(tpl("{{X}}", {{"{X}", "<&>"}}), "{<&>}");
  EXPECT_EQ(tpl("{X}{X}", {{"{X}", ""}}), "");
}

TEST(Tpl, OwnedTextIsFilledLikeAView) {
  const PlaceholderPair pairs[] = {{"{A}", "{B}"}, {"{B}", "x{A}"}, {"{C}", ""}};
  const std::string text = "{A}|{B}|{C}";
  EXPECT_EQ(tpl(std::string(text), pairs), "x{A}|x{A}|");
  EXPECT_EQ(tpl(std::string_view(text), pairs), "x{A}|x{A}|");
}

TEST(Tpl, ManyPlaceholdersInALongTemplate) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "{V}.";
  const std::string filled = tpl(text, {{"{V}", "{V}{V}"}});
  EXPECT_EQ(filled.size(), 100000u * 7);
  EXPECT_EQ(filled.substr(0, 14), "{V}{V}.{V}{V}.");
}

ast::Document document_with(std::optional<ast::DocumentCover> cover, ast::Metadata metadata) {
  ast::Document document;
  document.title = "Doc Title";
  document.cover = std::move(cover);
  document.metadata = std::move(metadata);
  return document;
}

TEST(ResolvePlaceholder, TitleSubtitleAndDescription) {
  SidecarRenderHints settings;
  ast::Document document = document_with(std::nullopt, {});
  EXPECT_EQ(resolve_placeholder("no placeholders {X}", document, settings), "no placeholders {X}");
  EXPECT_EQ(resolve_placeholder("{metadata.title}", document, settings), "Doc Title");
  EXPECT_EQ(resolve_placeholder("A{metadata.subtitle}B{metadata.description}C", document, settings),
            "ABC");

  document.cover = ast::DocumentCover{.title = "Cover Title", .subtitle = "Cover Sub"};
  document.subtitle = "Doc Sub";
  EXPECT_EQ(resolve_placeholder("{metadata.title}|{metadata.subtitle}", document, settings),
            "Cover Title|Doc Sub");
  document.cover->title = "";
  EXPECT_EQ(resolve_placeholder("{metadata.title}", document, settings), "Doc Title");

  settings.metadata = {{"title", "Side Title"}, {"description", "Side Desc"}};
  EXPECT_EQ(resolve_placeholder("{metadata.title}/{metadata.description}", document, settings),
            "Side Title/Side Desc");
  EXPECT_EQ(resolve_placeholder("{metadata.date}", document, settings), "{metadata.date}");
}

TEST(ResolvePlaceholder, TitleBlockMetadataAndSidecarPrecedence) {
  SidecarRenderHints settings;
  ast::Document document =
      document_with(std::nullopt, {{"Author", "Editorial Office"}, {"Version", "1.0"}});
  EXPECT_EQ(resolve_placeholder("by {metadata.author} / {metadata.Author} / {metadata.AUTHOR}",
                                document, settings),
            "by Editorial Office / Editorial Office / {metadata.AUTHOR}");

  settings.metadata = {{"version", "2.0"}, {"project", "P"}};
  EXPECT_EQ(resolve_placeholder("{metadata.version} {metadata.Version} {metadata.project} "
                                "{metadata.Project}",
                                document, settings),
            "2.0 {metadata.Version} P {metadata.Project}");

  // The cover's metadata replaces the document's when it is not empty.
  document.cover = ast::DocumentCover{.metadata = {{"Status", "Draft"}}};
  EXPECT_EQ(resolve_placeholder("{metadata.status}|{metadata.author}", document, settings),
            "Draft|{metadata.author}");
}

TEST(ResolvePlaceholder, ValuesAreInsertedUnescapedAndExpandedByLaterPairs) {
  SidecarRenderHints settings;
  settings.metadata = {{"a", "<{metadata.b}>"}, {"b", "&"}};
  const ast::Document document = document_with(std::nullopt, {{"Title", "{metadata.a}"}});
  EXPECT_EQ(resolve_placeholder("{metadata.a}", document, settings), "<&>");
}

TEST(SidecarMetadataValue, LooksUpLoweredKeys) {
  SidecarRenderHints settings;
  EXPECT_EQ(sidecar_metadata_value(settings, "title"), std::nullopt);
  settings.metadata = {{"title", "T"}};
  EXPECT_EQ(sidecar_metadata_value(settings, "TITLE"), "T");
  EXPECT_EQ(sidecar_metadata_value(settings, "Title"), "T");
  EXPECT_EQ(sidecar_metadata_value(settings, "subtitle"), std::nullopt);
}

TEST(EscapeHtml, EscapesTheFiveCharactersOnce) {
  EXPECT_EQ(escape_html("a<b & 'c'"), "a&lt;b &amp; &#39;c&#39;");
  EXPECT_EQ(escape_html("\"x\">"), "&quot;x&quot;&gt;");
  EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
  EXPECT_EQ(escape_html("{X}\n\té"), "{X}\n\té");
}

}  // namespace
}  // namespace scriblon::render
