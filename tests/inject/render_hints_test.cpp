/*
 * Tests the conversion of YAML render_hints into optional node hints, and the merging of one extra
 * hint, such as a title, into them. It also tests the helpers that map admonition types to levels
 * and recognise note levels. Hints are dumped to compact JSON, with "none" when absent, so each
 * case is one string comparison.
 */
#include "inject/render_hints.h"

#include <gtest/gtest.h>

#include "inject/admonition_types.h"

namespace scriblon::inject {
namespace {

// Dereferences the parse result unchecked, so every call site passes valid YAML.
std::optional<YamlValue> yaml(const std::string& text) { return *parse_yaml(text); }

std::string dump(const std::optional<ast::NodeRenderHints>& hints) {
  if (!hints) return "none";
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : *hints) object[key] = value;
  return object.dump();
}

// Only a mapping gives hints. Scalar keys become strings, null and NaN become JSON null, and tags
// are dropped. A null key, or a non-scalar key at any depth, makes the whole result none.
TEST(RenderHintsTest, MappingsBecomeSortedJsonAndOthersAreDropped) {
  struct Case {
    std::optional<YamlValue> value;
    std::string hints;
  };
  const Case cases[] = {
      {std::nullopt, "none"},
      {yaml("{}"), "{}"},
      {yaml("[a, b]"), "none"},
      {yaml("plain text"), "none"},
      {yaml("{z: 1, a: {y: [true, ~, -2, 1.5, .nan], b: x}}"),
       R"({"a":{"b":"x","y":[true,null,-2,1.5,null]},"z":1})"},
      {yaml("{1: a, true: b}"), R"({"1":"a","true":"b"})"},
      {yaml("{~: a}"), "none"},
      {yaml("{a: {[1]: b}}"), "none"},
      {yaml("!tagged {a: !x 1}"), R"({"a":1})"},
  };
  for (const auto& c : cases) EXPECT_EQ(dump(value_to_render_hints(c.value)), c.hints) << c.hints;
}

TEST(RenderHintsTest, ExtraHintReplacesAndEmptyMeansNone) {
  // An absent extra value with empty hints gives none, but an empty string value is still kept as
  // a hint. A base that is not a mapping is discarded.
  EXPECT_EQ(dump(merge_extra_hints(yaml("{}"), "title", std::nullopt)), "none");
  EXPECT_EQ(dump(merge_extra_hints(std::nullopt, "title", std::string(""))), R"({"title":""})");
  EXPECT_EQ(dump(merge_extra_hints(yaml("{alignment: left, w: 1}"), "alignment", std::string("center"))),
            R"({"alignment":"center","w":1})");
  EXPECT_EQ(dump(merge_extra_hints(yaml("[1]"), "title", std::string("T"))), R"({"title":"T"})");
}

TEST(AdmonitionTypesTest, DefaultLevelsAndAcceptedTypes) {
  const std::pair<const char*, const char*> levels[] = {
      {"tip", "TIP"},         {"Tip", "TIP"},   {"important", "IMPORTANT"}, {"WARNING", "WARNING"},
      {"example", "EXAMPLE"}, {"note", "NOTE"}, {"admonition", "NOTE"},     {"other", "NOTE"},
  };
  // Level lookup ignores the case of the type and falls back to NOTE, while is_admonition_type
  // accepts only the lowercase names. is_note_level ignores case but refuses any extra or missing
  // character.
  for (const auto& [type, level] : levels) EXPECT_EQ(default_admonition_level(type), level) << type;
  for (const char* type : {"tip", "note", "warning", "example", "important", "admonition"}) {
    EXPECT_TRUE(is_admonition_type(type)) << type;
  }
  for (const char* type : {"Note", "notes", "", "figure"}) EXPECT_FALSE(is_admonition_type(type)) << type;
  for (const char* level : {"note", "NOTE", "Note", "nOtE"}) EXPECT_TRUE(is_note_level(level)) << level;
  for (const char* level : {"notes", " note", "info", "", "NOT\xC3\x89"})
    EXPECT_FALSE(is_note_level(level)) << level;
}

}  // namespace
}  // namespace scriblon::inject
