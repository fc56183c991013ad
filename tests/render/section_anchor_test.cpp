/*
 * Checks that sanitize_id lower-cases text, joins runs of white space and punctuation into one
 * hyphen, drops non-ASCII letters, keeps underscores and strips hyphens from both ends, and that
 * section_anchor prefers the node id.
 */
#include "render/section_anchor.h"

#include <gtest/gtest.h>

namespace scriblon::render {
namespace {

TEST(SanitizeId, MapsCollapsesAndStrips) {
  const std::pair<std::string, std::string> cases[] = {
      {"  Hello, World!  ", "hello-world"},
      {"a - b", "a-b"},
      {"Ünïcode", "ncode"},
      {"x_y", "x_y"},
      {"A\tB", "a-b"},
      {"--", ""},
      {"!!!", ""},
      {"sec-2.3", "sec-2-3"},
      {"a\u3000.\u00a0b", "a-b"},
      {"-_-", "_"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(sanitize_id(text), expected) << text;
}

TEST(SectionAnchor, NodeIdOrNumberAndTitle) {
  ast::SectionNode section{.number = "2.3.", .title = "Getting Started", .node_id = "sec-2.3"};
  EXPECT_EQ(section_anchor(section), "sec-2-3");
  // With no node id, the anchor is built from number and title: "2.3." and "Getting Started"
  // sanitize to "2-3-getting-started".
  section.node_id = "";
  EXPECT_EQ(section_anchor(section), "2-3-getting-started");
}

}  // namespace
}  // namespace scriblon::render
