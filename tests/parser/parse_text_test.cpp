/*
 * Tests the whole-text parser over four kinds of check: checks on each raw line, UTF-8 decoding,
 * the cover (title, subtitle, description, metadata and comments) and one full document compared
 * with its stored JSON. Most cases go through parse_error, which gives the error message, or "ok"
 * when the text parses. Expected line numbers count from 1 across the whole source, cover
 * included. The cases show that every line is checked before the title is read, and that the cover
 * ends at the first lone numbered line that has blank lines around it.
 */
#include "parser/parse_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ast/json_writer.h"
#include "test_source.h"

namespace scriblon::parser {
namespace {

using testing::kCover;
using testing::parse_error;
using testing::with_cover;

// One failing source: name tags the case in the failure output, and message is the exact error
// text expected for source.
struct ErrorCase {
  std::string name;
  std::string source;
  std::string message;
};

// Builds the long lines for the length-limit cases; a count of 0 gives an empty string.
std::string repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(LineChecksTest, ReportFirstFailingTestOfFirstFailingLine) {
  const std::vector<ErrorCase> cases = {
      {"tab before trailing space", "Ti\ttle \n", "Line 1: Tab character is forbidden (spaces only)."},
      {"carriage return line feeds", "Title\r\n\r\n", "Line 1: Windows-style CR characters are forbidden."},
      {"tab before carriage return", "Title\t\r\n", "Line 1: Tab character is forbidden (spaces only)."},
      {"line of spaces", "Title\n   \n", "Line 2: Trailing whitespace is forbidden."},
      {"10,001 characters", with_cover(repeat("a", 10'001)),
       "Line 6: Maximum line length is 10_000 characters."},
      {"10,001 three-byte characters", repeat("\xE2\x82\xAC", 10'001),
       "Line 1: Maximum line length is 10_000 characters."},
      // All lines are checked before the title is looked at.
      {"tab on line 90", repeat("\n", 89) + "\t", "Line 90: Tab character is forbidden (spaces only)."},
  };
  // Streaming c.name labels a failing case, because the message alone does not say which source
  // produced it.
  for (const auto& c : cases) EXPECT_EQ(parse_error(c.source), c.message) << c.name;
}

// Lines right at each limit must still parse; 4,000 three-byte characters are 12,000 bytes, so
// passing shows the 10,000 limit is not counted in bytes.
TEST(LineChecksTest, AcceptBoundaryLines) {
  // Each becomes the title and the rest of the cover is valid.
  const std::vector<std::pair<std::string, std::string>> titles = {
      {"10,000 characters", repeat("a", 10'000)},
      {"4,000 three-byte characters", repeat("\xE2\x82\xAC", 4'000)},
      {"ends in no-break space", "Title\xC2\xA0"},
      {"holds a NUL byte", std::string("Ti\0tle", 6)},
  };
  for (const auto& [name, title] : titles) {
    const auto document = parse_text(title + std::string(kCover.substr(5)) + "1 A\n\nText\n");
    // Inside the loop, ASSERT_TRUE leaves the whole test, so the titles after a failing one are
    // not checked.
    ASSERT_TRUE(document) << name << ": " << document.error().message();
    // The title must come back byte for byte; the NUL case builds its string with an explicit
    // length, or the literal would stop at the NUL.
    EXPECT_EQ(document->title, title) << name;
  }
}

// The message has no "Line" prefix; the second source ends partway through a multi-byte sequence,
// with no line feed after it.
TEST(ParseTextTest, RejectsInvalidUtf8WithoutReadingIt) {
  EXPECT_EQ(parse_error("Title\xFF\n"), "stream did not contain valid UTF-8");
  EXPECT_EQ(parse_error("T\xE2\x82"), "stream did not contain valid UTF-8");
}

TEST(CoverTest, ViolationsReportTheirMessages) {
  // Both lines open with a space, which every metadata line needs, and together they give the two
  // mandatory keys a valid value.
  const std::string valid_meta = " Author: Ann\n Version: v2024.01.31\n";
  const std::vector<ErrorCase> cases = {
      {"empty source", "", "Line 1: Missing Title Paragraph (line 1 must be Title)."},
      {"only line feeds", "\n\n\n", "Line 1: Missing Title Paragraph (line 1 must be Title)."},
      {"only no-break spaces", "\xC2\xA0\n\xE3\x80\x80\n",
       "Line 1: Missing Title Paragraph (line 1 must be Title)."},
      {"title that is a heading line", "12 Rules\n\n" + valid_meta,
       "Line 1: Missing Title Paragraph (line 1 must be Title)."},
      {"indented title", " Title\n\n" + valid_meta,
       "Line 1: Title Paragraph lines must not start with whitespace."},
      // Every line is tested for indentation before the count.
      {"indented third title line", "A\nB\n C\n\n" + valid_meta,
       "Line 1: Title Paragraph lines must not start with whitespace."},
      {"three title lines after blanks", "\n\nA\nB\nC\n\n" + valid_meta,
       "Line 1: Title Paragraph may contain maximum 2 lines (title + optional subtitle)."},
      {"stray paragraph after metadata", "Title\n\n" + valid_meta + "\nStray\n",
       "Line 6: Cover Meta / Comment lines must start with at least one leading space."},
      {"empty value", "Title\n\n Author:\n", "Line 3: Metadata 'Author' must have a non-empty value."},
      {"empty value of unknown key", "Title\n\n Foo:\n",
       "Line 3: Metadata 'Foo' must have a non-empty value."},
      {"value of only white space", "Title\n\n Author:\xC2\xA0\n",
       "Line 3: Metadata 'Author' must have a non-empty value."},
      {"comment that looks like metadata", "Title\n\n Note: see the appendix\n",
       "Line 3: Unknown metadata key 'Note' is forbidden in v1."},
      {"key with a space", "Title\n\n Author Name: someone\n",
       "Line 3: Unknown metadata key 'Author Name' is forbidden in v1."},
      {"duplicate in another case", "Title\n\n Author: a\n author: b\n",
       "Line 4: Duplicate metadata key 'Author' is forbidden."},
      {"no author", "Title\n\n Version: v2024.01.31\n",
       "Cover validation error: missing mandatory metadata field 'Author'."},
      {"single line", "Title", "Cover validation error: missing mandatory metadata field 'Author'."},
      {"no version", "Title\n\n Author: a\n",
       "Cover validation error: missing mandatory metadata field 'Version'."},
      {"version without v", "Title\n\n Author: a\n Version: 2024.01.31\n",
       "Cover validation error: 'Version' must match vYYYY.MM.DD or vYYYY.MM.DD-XXX."},
      {"version with short month", "Title\n\n Author: a\n Version: v2024.1.31\n",
       "Cover validation error: 'Version' must match vYYYY.MM.DD or vYYYY.MM.DD-XXX."},
      {"version with empty suffix", "Title\n\n Author: a\n Version: v2024.01.31-\n",
       "Cover validation error: 'Version' must match vYYYY.MM.DD or vYYYY.MM.DD-XXX."},
      {"upper-case language", "Title\n\n" + valid_meta + " Language: EN\n",
       "Cover validation error: 'Language' should be a short lowercase code like 'en' or 'hu'."},
      {"one-letter language", "Title\n\n" + valid_meta + " Language: e\n",
       "Cover validation error: 'Language' should be a short lowercase code like 'en' or 'hu'."},
      // A lone numbered line in the cover starts the body; the cover loses
      // the metadata below it.
      {"description that is a heading line", "Title\n\n3 things to know\n\n" + valid_meta,
       "Cover validation error: missing mandatory metadata field 'Author'."},
      // Without a blank line the metadata belongs to the description.
      {"metadata glued to the description", "Title\n\nAbout it\n" + valid_meta,
       "Cover validation error: missing mandatory metadata field 'Author'."},
      {"no heading line at all", "Title\n\n" + valid_meta,
       "Line 1: Content outside sections is not allowed."},
      // Not a heading without a line after it, so it stays in the cover.
      {"heading on the unterminated last line", "Title\n\n" + valid_meta + "\n1 Intro",
       "Line 6: Cover Meta / Comment lines must start with at least one leading space."},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_error(c.source), c.message) << c.name;
}

// Each line must parse: a version may have a digit suffix, is trimmed, and may use non-ASCII
// digits; a Language of eight lowercase letters passes, while one letter fails above.
TEST(CoverTest, AcceptsVersionAndLanguageForms) {
  const std::vector<std::string> lines = {
      " Version: v2024.01.31",
      " Version: v2024.01.31-12",
      " Version: v2024.01.31\xC2\xA0",  // the value is trimmed of any white space
      " Version: v\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x94.01.31",  // fullwidth year
      " Version: v2024.\xD9\xA0\xD9\xA1.31",                                // Arabic-Indic month
      " Version: v2024.01.31\n Language: hu",
      " Version: v2024.01.31\n Language: abcdefgh",
  };
  for (const auto& line : lines) {
    // A heading and a paragraph follow the cover, so the text parses to the end and parse_error
    // gives "ok".
    EXPECT_EQ(parse_error("Title\n\n Author: a\n" + line + "\n\n1 A\n\nx\n"), "ok") << line;
  }
}

// Key matching ignores case and the spaces around the colon, the value splits only at the first
// colon, lines with no colon become _comments trimmed and joined by line feeds, and "comments:" is
// a separate key.
TEST(CoverTest, KeepsTitleAndDescriptionAsWrittenAndCanonicalisesKeys) {
  const auto document = parse_text(
      "\xEF\xBB\xBFMain  Title\n"
      "Sub\xC2\xA0\n"
      "\n"
      "First line\n"
      "   second line\n"
      "\n"
      " AUTHOR : Ann\n"
      "   version:v2024.01.31\n"
      " Status: review: week 2\n"
      " first comment\n"
      " comments: free text\n"
      "  second comment\n"
      "\n"
      "1 Intro\n"
      "\n"
      "Body\n");
  ASSERT_TRUE(document) << document.error().message();
  // The byte order mark stays part of the title; nothing is trimmed.
  EXPECT_EQ(document->title, "\xEF\xBB\xBFMain  Title");
  EXPECT_EQ(document->subtitle, "Sub\xC2\xA0");
  // The inner indent of the second description line stays.
  EXPECT_EQ(document->description, "First line\n   second line");
  const ast::Metadata expected = {{"Author", "Ann"},
                                  {"Comments", "free text"},
                                  {"Status", "review: week 2"},
                                  {"Version", "v2024.01.31"},
                                  {"_comments", "first comment\nsecond comment"}};
  EXPECT_EQ(document->metadata, expected);
  // The cover repeats the top-level fields and must match them exactly.
  ASSERT_TRUE(document->cover);
  EXPECT_EQ(document->cover->title, document->title);
  EXPECT_EQ(document->cover->subtitle, "Sub\xC2\xA0");
  EXPECT_EQ(document->cover->description, "First line\n   second line");
  EXPECT_EQ(document->cover->metadata, expected);
  EXPECT_EQ(document->node_id, "doc");
}

// With no subtitle and no description, the top-level fields stay unset while the cover holds empty
// strings, and _comments is absent when there are no comment lines.
TEST(CoverTest, OneLineTitleWithoutDescriptionLeavesFieldsAbsent) {
  const auto document = parse_text(with_cover("1 Intro\n\nBody\n"));
  ASSERT_TRUE(document) << document.error().message();
  EXPECT_EQ(document->title, "Title");
  EXPECT_FALSE(document->subtitle);
  EXPECT_FALSE(document->description);
  ASSERT_TRUE(document->cover);
  EXPECT_EQ(document->cover->subtitle, "");
  EXPECT_EQ(document->cover->description, "");
  EXPECT_FALSE(document->metadata.contains("_comments"));
}

std::string read_fixture(const std::string& name) {
  // Binary mode reads the bytes unchanged, so any CR in a fixture reaches the parser as it is.
  std::ifstream in(std::string(SCRIBLON_FIXTURES_DIR) + "/parser/" + name, std::ios::binary);
  // EXPECT rather than ASSERT, because ASSERT_* can only be used in functions that return void; a
  // missing file then yields an empty string and a reported failure.
  EXPECT_TRUE(in) << name;
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Parses the fixture and compares the serialised tree byte for byte with the stored JSON file.
TEST(ParseTextTest, SmallDocumentGivesItsBaseTreeJson) {
  const auto document = parse_text(read_fixture("guide.scb"));
  ASSERT_TRUE(document) << document.error().message();
  EXPECT_EQ(ast::serialize(*document), read_fixture("guide.base_ast.json"));
}

}  // namespace
}  // namespace scriblon::parser
