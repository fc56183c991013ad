/*
 * Checks the placeholder engine. tpl applies each placeholder/value pair in turn, one pass per
 * pair over the text built so far, and charges a FillBudget for the bytes it will write before
 * building anything. resolve_placeholder builds the {metadata.*} pairs from the document and
 * sidecar settings and fills a text through tpl's rules. listed_metadata_pairs restates that pair
 * order on its own, and a randomised test compares the two. sidecar_metadata_value and escape_html
 * are checked last.
 */
#include "render/placeholders.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "random_pieces.h"
#include "render/escape_html.h"

namespace scriblon::render {
namespace {

// A pair does not rescan its own inserted value, so "[{X}]" keeps the inner {X}; a later pair sees
// an earlier pair's output but not the reverse. Matching is case-sensitive, values go in
// unescaped, and an empty value removes the placeholder.
TEST(Tpl, AppliesPairsInOrderOnePassEach) {
  FillBudget budget = FillBudget::for_input(0);
  EXPECT_EQ(tpl("a{X}b", {}, budget), "a{X}b");
  EXPECT_EQ(tpl("{X}-{X}-{X}", {{"{X}", "1"}}, budget), "1-1-1");
  EXPECT_EQ(tpl("[{X}]", {{"{X}", "a{X}b"}}, budget), "[a{X}b]");
  EXPECT_EQ(tpl("{A}", {{"{A}", "{B}"}, {"{B}", "x"}}, budget), "x");
  EXPECT_EQ(tpl("{B}", {{"{A}", "x"}, {"{B}", "{A}"}}, budget), "{A}");
  EXPECT_EQ(tpl("{title} {TITLE}", {{"{TITLE}", "T"}}, budget), "{title} T");
  EXPECT_EQ(tpl("{{X}}", {{"{X}", "<&>"}}, budget), "{<&>}");
  EXPECT_EQ(tpl("{X}{X}", {{"{X}", ""}}, budget), "");
}

// An owned string passed by value gives the same result as a view of the same text.
TEST(Tpl, OwnedTextIsFilledLikeAView) {
  FillBudget budget = FillBudget::for_input(0);
  const PlaceholderPair pairs[] = {{"{A}", "{B}"}, {"{B}", "x{A}"}, {"{C}", ""}};
  const std::string text = "{A}|{B}|{C}";
  EXPECT_EQ(tpl(std::string(text), pairs, budget), "x{A}|x{A}|");
  EXPECT_EQ(tpl(std::string_view(text), pairs, budget), "x{A}|x{A}|");
}

// Each "{V}." of 4 bytes becomes 7 bytes, and 100,000 of them give exactly 700,000 bytes, which
// shows that inserted copies are never scanned again.
TEST(Tpl, ManyPlaceholdersInALongTemplate) {
  FillBudget budget = FillBudget::for_input(0);
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "{V}.";
  const std::string filled = tpl(text, {{"{V}", "{V}{V}"}}, budget);
  EXPECT_EQ(filled.size(), 100000u * 7);
  EXPECT_EQ(filled.substr(0, 14), "{V}{V}.{V}{V}.");
}

// 7 + 3 + 3 = 13 bytes fit, while 12 do not; a refused fill returns an empty string, and a spent
// budget refuses even a template with no pairs.
TEST(Tpl, ChargesTheTemplateAndEveryInsertedCopyBeforeBuilding) {
  // The template's 7 bytes and two copies of "abc".
  FillBudget enough(13);
  EXPECT_EQ(tpl("{X}-{X}", {{"{X}", "abc"}}, enough), "abc-abc");
  EXPECT_FALSE(enough.spent());

  FillBudget one_short(12);
  EXPECT_EQ(tpl("{X}-{X}", {{"{X}", "abc"}}, one_short), "");
  EXPECT_TRUE(one_short.spent());
  EXPECT_EQ(tpl("a", {}, one_short), "");

  // A text handed over is not copied, so only the inserted copies count.
  const PlaceholderPair pairs[] = {{"{X}", "abc"}};
  // Only the two inserted copies count: 3 + 3 = 6 is enough and 5 is not.
  FillBudget inserted_only(6);
  EXPECT_EQ(tpl(std::string("{X}-{X}"), pairs, inserted_only), "abc-abc");
  FillBudget inserted_one_short(5);
  EXPECT_EQ(tpl(std::string("{X}-{X}"), pairs, inserted_one_short), "");
}

TEST(Tpl, GrowthPastTheBudgetIsRefusedBeforeAnythingIsBuilt) {
  // 100,000 copies of a 1 MiB value would need about 100 GB.
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "{V}";
  const std::string value(std::size_t{1} << 20, 'v');
  // The budget is sized from the input, the template plus one value, far below the product of
  // copies and value size.
  FillBudget budget = FillBudget::for_input(text.size() + value.size());
  EXPECT_EQ(tpl(text, {{"{V}", value}}, budget), "");
  EXPECT_TRUE(budget.spent());
}

ast::Document document_with(std::optional<ast::DocumentCover> cover, ast::Metadata metadata) {
  ast::Document document;
  document.title = "Doc Title";
  document.cover = std::move(cover);
  document.metadata = std::move(metadata);
  return document;
}

// The title is the non-empty cover title or else the document title, the subtitle comes from the
// document and not the cover, sidecar title and description override both, and an unknown key is
// left as written.
TEST(ResolvePlaceholder, TitleSubtitleAndDescription) {
  FillBudget budget = FillBudget::for_input(0);
  SidecarRenderHints settings;
  ast::Document document = document_with(std::nullopt, {});
  EXPECT_EQ(resolve_placeholder("no placeholders {X}", document, settings, budget), "no placeholders {X}");
  EXPECT_EQ(resolve_placeholder("{metadata.title}", document, settings, budget), "Doc Title");
  EXPECT_EQ(resolve_placeholder("A{metadata.subtitle}B{metadata.description}C", document, settings, budget),
            "ABC");

  document.cover = ast::DocumentCover{.title = "Cover Title", .subtitle = "Cover Sub"};
  document.subtitle = "Doc Sub";
  EXPECT_EQ(resolve_placeholder("{metadata.title}|{metadata.subtitle}", document, settings, budget),
            "Cover Title|Doc Sub");
  document.cover->title = "";
  EXPECT_EQ(resolve_placeholder("{metadata.title}", document, settings, budget), "Doc Title");

  settings.metadata = {{"title", "Side Title"}, {"description", "Side Desc"}};
  EXPECT_EQ(resolve_placeholder("{metadata.title}/{metadata.description}", document, settings, budget),
            "Side Title/Side Desc");
  EXPECT_EQ(resolve_placeholder("{metadata.date}", document, settings, budget), "{metadata.date}");
}

// Title-block keys match as written and lowered but not upper-cased; a sidecar key equal to a
// lowered title-block key hides both forms, which leaves {metadata.Version} unfilled.
TEST(ResolvePlaceholder, TitleBlockMetadataAndSidecarPrecedence) {
  FillBudget budget = FillBudget::for_input(0);
  SidecarRenderHints settings;
  ast::Document document = document_with(std::nullopt, {{"Author", "Editorial Office"}, {"Version", "1.0"}});
  EXPECT_EQ(resolve_placeholder("by {metadata.author} / {metadata.Author} / {metadata.AUTHOR}", document,
                                settings, budget),
            "by Editorial Office / Editorial Office / {metadata.AUTHOR}");

  settings.metadata = {{"version", "2.0"}, {"project", "P"}};
  EXPECT_EQ(resolve_placeholder("{metadata.version} {metadata.Version} {metadata.project} "
                                "{metadata.Project}",
                                document, settings, budget),
            "2.0 {metadata.Version} P {metadata.Project}");

  // The cover's metadata replaces the document's when it is not empty.
  document.cover = ast::DocumentCover{.metadata = {{"Status", "Draft"}}};
  // The cover's non-empty metadata replaces the document's, so "Author" is no longer found.
  EXPECT_EQ(resolve_placeholder("{metadata.status}|{metadata.author}", document, settings, budget),
            "Draft|{metadata.author}");
}

TEST(ResolvePlaceholder, ValuesAreInsertedUnescapedAndExpandedByLaterPairs) {
  FillBudget budget = FillBudget::for_input(0);
  SidecarRenderHints settings;
  // The "a" pair runs before "b", so the {metadata.b} it inserts is filled next, and neither value
  // is escaped.
  settings.metadata = {{"a", "<{metadata.b}>"}, {"b", "&"}};
  const ast::Document document = document_with(std::nullopt, {{"Title", "{metadata.a}"}});
  EXPECT_EQ(resolve_placeholder("{metadata.a}", document, settings, budget), "<&>");
}

TEST(ResolvePlaceholder, KeysFillInTheirOrderOnce) {
  // The order: title, subtitle, description, the sidecar keys, the
  // title-block keys (each as written, then lowered).
  struct Case {
    std::map<std::string, std::string> sidecar;
    ast::Metadata title_block;
    std::string text;
    std::string filled;
  };
  // Sidecar keys run in map order, so "a" can expand into "b" but not the reverse, and a value
  // naming its own key is not filled again. The title pair runs first, so "T{metadata.a}" still
  // meets the "a" pair later. An inserted value joined to the text after it can form a placeholder
  // for a later key only.
  const Case cases[] = {
      {{{"a", "<{metadata.b}>"}, {"b", "B"}}, {}, "{metadata.a}", "<B>"},
      {{{"a", "A"}, {"b", "<{metadata.a}>"}}, {}, "{metadata.b}", "<{metadata.a}>"},
      {{{"a", "x{metadata.a}"}}, {}, "{metadata.a}{metadata.a}", "x{metadata.a}x{metadata.a}"},
      {{{"a", "{metadata.subtitle}"}}, {}, "{metadata.a}", "{metadata.subtitle}"},
      {{{"title", "T{metadata.a}"}, {"a", "A"}}, {}, "{metadata.title}", "TA"},
      {{{"a", "{metadata.author}"}}, {{"Author", "Ann"}}, "{metadata.a}", "Ann"},
      {{{"a", "A"}}, {{"Author", "{metadata.a}"}}, "{metadata.author}", "{metadata.a}"},
      {{}, {{"Author", "{metadata.author}"}}, "{metadata.Author}", "{metadata.author}"},
      // A title-block key "Title" fills what a sidecar value puts in after
      // the title's own pair has passed.
      {{{"a", "{metadata.title}"}}, {{"Title", "Block"}}, "{metadata.title}|{metadata.a}", "Doc Title|Block"},
      // A value and the text behind it may form a later key's placeholder,
      // not an earlier one's.
      {{{"b", "{metadata"}, {"c", "C"}}, {}, "{metadata.b}.c}", "C"},
      {{{"a", "A"}, {"b", "{metadata"}}, {}, "{metadata.b}.a}", "{metadata.a}"},
      // Keys longer than any fixed name.
      {{{"a_rather_long_key_name", "L"}}, {}, "{metadata.a_rather_long_key_name}", "L"},
      {{}, {{"A_Rather_Long_Key_Name", "T"}}, "{metadata.a_rather_long_key_name}", "T"},
      // A key holding braces is filled in its turn too.
      {{{"a", "}"}, {"x{metadata.a", "X"}}, {}, "{metadata.x{metadata.a}}", "{metadata.x}}"},
      {{{"a{metadata.b", "X"}, {"b", "}"}}, {}, "{metadata.a{metadata.b}}", "X}"},
  };
  for (const Case& c : cases) {
    FillBudget budget = FillBudget::for_input(0);
    SidecarRenderHints settings;
    settings.metadata = c.sidecar;
    EXPECT_EQ(resolve_placeholder(c.text, document_with(std::nullopt, c.title_block), settings, budget),
              c.filled)
        << c.text;
  }
}

// The pairs of a setting text, listed one by one in their order.
std::vector<std::pair<std::string, std::string>> listed_metadata_pairs(const ast::Document& document,
                                                                       const SidecarRenderHints& settings) {
  // Restates the resolver's rules: a non-empty sidecar title wins over effective_title, while
  // subtitle and description take the sidecar value, then the document field, then an empty
  // string.
  const auto side = [&](const std::string& key) { return sidecar_metadata_value(settings, key); };
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"{metadata.title}",
       side("title") && !side("title")->empty() ? *side("title") : effective_title(document)},
      {"{metadata.subtitle}", side("subtitle").value_or(document.subtitle.value_or(""))},
      {"{metadata.description}", side("description").value_or(document.description.value_or(""))},
  };
  // Sidecar keys follow as written, in the map's order.
  for (const auto& [key, value] : settings.metadata) pairs.emplace_back("{metadata." + key + "}", value);
  // A title-block key is skipped when the sidecar holds its lowered form; otherwise it adds its
  // as-written pair and then its lowered pair.
  for (const auto& [key, value] : title_block_metadata(document)) {
    std::string lowered = key;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (settings.metadata.contains(lowered)) continue;
    pairs.emplace_back("{metadata." + key + "}", value);
    pairs.emplace_back("{metadata." + lowered + "}", value);
  }
  return pairs;
}

TEST(ResolvePlaceholder, FillsAsItsPairsListedOneByOne) {
  // The pieces mix placeholder fragments with whole placeholders, so random texts often build keys
  // across piece boundaries.
  RandomPieces random(4104, {"{metadata.", "{metadata", ".", "}", "{", "a", "b", "title", "Author",
                             "{metadata.a}", "{metadata.title}", "{metadata.Author}", "x"});
  const std::vector<std::string> sidecar_keys = {"a",      "b",  "ab", "title",       "subtitle",
                                                 "author", "a}", "{a", "b{metadata.a"};
  const std::vector<std::string> title_block_keys = {"Author", "author", "Title", "A", "B}", "Ab"};
  for (int round = 0; round < 5000; ++round) {
    SidecarRenderHints settings;
    for (std::size_t k = random.pick(6); k > 0; --k)
      settings.metadata[sidecar_keys[random.pick(sidecar_keys.size())]] = random.text(3);
    ast::Metadata title_block;
    for (std::size_t k = random.pick(4); k > 0; --k)
      title_block[title_block_keys[random.pick(title_block_keys.size())]] = random.text(3);
    ast::Document document = document_with(std::nullopt, title_block);
    if (random.pick(2) == 0) document.subtitle = random.text(2);
    // The fixed "{metadata." start makes the text likely to hit a key.
    const std::string text = "{metadata." + random.text(10);

    const auto listed = listed_metadata_pairs(document, settings);
    std::vector<PlaceholderPair> views;
    for (const auto& [placeholder, value] : listed) views.push_back({placeholder, value});
    FillBudget reference_budget = FillBudget::for_input(0);
    FillBudget budget = FillBudget::for_input(0);
    // Each side gets its own budget, so neither comparison can be cut short by the other's
    // spending.
    ASSERT_EQ(resolve_placeholder(text, document, settings, budget), tpl(text, views, reference_budget))
        << text;
  }
}

TEST(ResolvePlaceholder, MetadataThatDoublesAtEveryKeyStopsAtTheBudget) {
  // k00 names k01 twice, k01 names k02 twice, ...: the last value 2^keys times.
  const auto key = [](int k) { return (k < 10 ? "k0" : "k") + std::to_string(k); };
  const auto chain = [&](int keys) {
    SidecarRenderHints settings;
    for (int k = 0; k < keys; ++k) {
      const std::string next = "{metadata." + key(k + 1) + "}";
      settings.metadata[key(k)] = next + next;
    }
    settings.metadata[key(keys)] = "ab";
    return settings;
  };
  const ast::Document document = document_with(std::nullopt, {});
  FillBudget budget(1 << 20);
  // Three doubling keys give 2^3 = 8 copies of "ab", which is 16 bytes.
  EXPECT_EQ(resolve_placeholder("{metadata.k00}", document, chain(3), budget), "abababababababab");
  EXPECT_FALSE(budget.spent());
  // Sixty keys would need 2^60 copies, far past 1 MiB, so the result is empty and the budget is
  // spent.
  EXPECT_EQ(resolve_placeholder("{metadata.k00}", document, chain(60), budget), "");
  EXPECT_TRUE(budget.spent());
}

TEST(ResolvePlaceholder, ManyKeysOverALongTextCostOnlyWhatFillingWrites) {
  // The copy of the text and the one value that goes in; the keys that the
  // text does not name cost nothing.
  SidecarRenderHints settings;
  // None of these thousand keys but "k500" is named in the text, so the others write nothing.
  for (int k = 0; k < 1000; ++k) settings.metadata["k" + std::to_string(k)] = "value";
  std::string text = "{metadata.k500}";
  for (int k = 0; k < 100; ++k) text += "{metadata.zz}";
  const ast::Document document = document_with(std::nullopt, {});
  // The copy of the text plus the 5-byte value fits exactly; substr(15) skips the 15-byte
  // "{metadata.k500}", while the unknown {metadata.zz} placeholders stay.
  FillBudget enough(text.size() + 5);
  EXPECT_EQ(resolve_placeholder(text, document, settings, enough), "value" + text.substr(15));
  EXPECT_FALSE(enough.spent());
  FillBudget one_short(text.size() + 4);
  EXPECT_EQ(resolve_placeholder(text, document, settings, one_short), "");
  EXPECT_TRUE(one_short.spent());
}

// The key argument is lowered before the lookup, so any casing finds the lowercase "title" entry.
TEST(SidecarMetadataValue, LooksUpLoweredKeys) {
  SidecarRenderHints settings;
  EXPECT_EQ(sidecar_metadata_value(settings, "title"), std::nullopt);
  settings.metadata = {{"title", "T"}};
  EXPECT_EQ(sidecar_metadata_value(settings, "TITLE"), "T");
  EXPECT_EQ(sidecar_metadata_value(settings, "Title"), "T");
  EXPECT_EQ(sidecar_metadata_value(settings, "subtitle"), std::nullopt);
}

// All five characters are escaped, and an existing entity is escaped again rather than kept;
// braces, whitespace and non-ASCII letters pass through.
TEST(EscapeHtml, EscapesTheFiveCharactersOnce) {
  EXPECT_EQ(escape_html("a<b & 'c'"), "a&lt;b &amp; &#39;c&#39;");
  EXPECT_EQ(escape_html("\"x\">"), "&quot;x&quot;&gt;");
  EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
  EXPECT_EQ(escape_html("{X}\n\té"), "{X}\n\té");
}

}  // namespace
}  // namespace scriblon::render
