/*
 * Tests parse_yaml, which reads one YAML document into a YamlValue tree. Each node has a kind such
 * as null, boolean, integer, floating, string, sequence or mapping. Scalars keep their text, style
 * and tag, and collections report their height and node_count. Scalars resolve by the core schema,
 * mappings keep document order and refuse duplicate keys, and aliases expand into full copies of
 * the anchor's latest value. Nesting depth is bounded, and so is what aliases may copy, both in
 * nodes and in bytes of text relative to the file size; every error message ends with a line and
 * column.
 */
#include "inject/yaml_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>

namespace scriblon::inject {
namespace {

// On failure the expectation records the message, and an empty YamlValue is returned so the test
// can go on.
YamlValue parse_ok(const std::string& text) {
  auto value = parse_yaml(text);
  EXPECT_TRUE(value.has_value()) << text << ": " << (value ? "" : value.error().message());
  return value ? *value : YamlValue{};
}

// Returns the error text, or an empty string if the text parsed when it should not have.
std::string parse_error(const std::string& text) {
  auto value = parse_yaml(text);
  EXPECT_FALSE(value.has_value()) << text;
  return value ? "" : value.error().message();
}

struct ScalarCase {
  std::string text;
  YamlKind kind;
};

TEST(YamlValueTest, ResolvesScalarsByTheCoreSchema) {
  // Each scalar is read as the value of key v. Null and booleans accept only the lowercase,
  // capitalized or all-uppercase spellings, so yes and on stay strings. Integers accept a sign, 0x
  // and 0o but not 0b or underscores, and -0 is unsigned. An integer too large for the unsigned
  // type becomes floating. Quotes, a block scalar, !!str or the bare ! tag force a string, while a
  // custom tag still resolves by content.
  const ScalarCase cases[] = {
      {"", YamlKind::null},
      {"~", YamlKind::null},
      {"null", YamlKind::null},
      {"NULL", YamlKind::null},
      {"nULL", YamlKind::string},
      {"true", YamlKind::boolean},
      {"True", YamlKind::boolean},
      {"FALSE", YamlKind::boolean},
      {"yes", YamlKind::string},
      {"on", YamlKind::string},
      {"tRUE", YamlKind::string},
      {"5", YamlKind::unsigned_integer},
      {"+5", YamlKind::unsigned_integer},
      {"-0", YamlKind::unsigned_integer},
      {"-1", YamlKind::negative_integer},
      {"0x1F", YamlKind::unsigned_integer},
      {"0o17", YamlKind::unsigned_integer},
      {"0o18", YamlKind::string},
      {"0b101", YamlKind::string},
      {"1_000", YamlKind::string},
      {"2.3", YamlKind::floating},
      {"2.", YamlKind::floating},
      {".5", YamlKind::floating},
      {"1e3", YamlKind::floating},
      {"-1.5E-3", YamlKind::floating},
      {".inf", YamlKind::floating},
      {"-.Inf", YamlKind::floating},
      {".NaN", YamlKind::floating},
      {"99999999999999999999", YamlKind::floating},
      {"2.3.1", YamlKind::string},
      {"2.3.", YamlKind::string},
      {"'2.3'", YamlKind::string},
      {"\"true\"", YamlKind::string},
      {"!!str 2.3", YamlKind::string},
      {"! 5", YamlKind::string},
      {"!custom 5", YamlKind::unsigned_integer},
      {"|\n  5\n", YamlKind::string},
      {"e", YamlKind::string},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_ok("v: " + c.text).entries.at(0).value.kind, c.kind) << c.text;
  }
}

TEST(YamlValueTest, KeepsNumbersStyleAndTag) {
  // 0x1F is stored as 31, and a quoted tagged scalar keeps both its tag and its quoted style.
  const YamlValue doc = parse_ok("a: 0x1F\nb: -12\nc: 2.5\nd: !custom 'x'\ne: plain\n");
  EXPECT_EQ(doc.entries[0].value.unsigned_integer, 31u);
  EXPECT_EQ(doc.entries[1].value.negative_integer, -12);
  EXPECT_DOUBLE_EQ(doc.entries[2].value.floating, 2.5);
  EXPECT_EQ(doc.entries[3].value.tag, "!custom");
  EXPECT_EQ(doc.entries[3].value.style, ScalarStyle::quoted);
  EXPECT_EQ(doc.entries[3].value.text, "x");
  EXPECT_EQ(doc.entries[4].value.style, ScalarStyle::plain);
  // An overflowing float becomes infinity rather than an error.
  EXPECT_TRUE(std::isinf(parse_ok("v: 1e999").entries[0].value.floating));
}

TEST(YamlValueTest, MappingsKeepDocumentOrder) {
  const YamlValue doc = parse_ok("zeta: 1\nalpha: 2\nmid: [x, {b: 1, a: 2}]\n");
  ASSERT_EQ(doc.kind, YamlKind::mapping);
  ASSERT_EQ(doc.entries.size(), 3u);
  EXPECT_EQ(doc.entries[0].key.text, "zeta");
  EXPECT_EQ(doc.entries[1].key.text, "alpha");
  const YamlValue& mid = doc.entries[2].value;
  ASSERT_EQ(mid.kind, YamlKind::sequence);
  EXPECT_EQ(mid.items[1].entries[0].key.text, "b");
  // node_count counts a node and everything below it: the sequence, x, the inner mapping, and that
  // mapping's two keys and two values.
  EXPECT_EQ(mid.node_count, 1u + 1u + 1u + 4u);
}

TEST(YamlValueTest, EmptyAndCommentOnlyTextsAreNull) {
  // Empty text, a default string_view, comments alone and an explicitly empty document all give a
  // null root.
  EXPECT_EQ(parse_ok("").kind, YamlKind::null);
  auto from_null_view = parse_yaml(std::string_view{});
  ASSERT_TRUE(from_null_view.has_value());
  EXPECT_EQ(from_null_view->kind, YamlKind::null);
  EXPECT_EQ(parse_ok("# nothing here\n\n").kind, YamlKind::null);
  EXPECT_EQ(parse_ok("---\n...\n").kind, YamlKind::null);
}

TEST(YamlValueTest, AliasesBecomeCopiesOfTheirAnchor) {
  // Each alias is a full copy of the anchored mapping at the place it is used.
  const YamlValue doc = parse_ok("base: &b {level: info, n: 1}\nuse: *b\nlist: [*b, *b]\n");
  const YamlValue& use = doc.entries[1].value;
  ASSERT_EQ(use.kind, YamlKind::mapping);
  EXPECT_EQ(use.entries[0].value.text, "info");
  EXPECT_EQ(doc.entries[2].value.items.size(), 2u);
  EXPECT_EQ(doc.entries[2].value.items[1].entries[1].value.unsigned_integer, 1u);
}

// A compact flow form of a value, to compare whole trees.
std::string flow(const YamlValue& value) {
  std::string out;
  switch (value.kind) {
    case YamlKind::sequence:
      out += '[';
      for (const YamlValue& item : value.items) out += (out.size() > 1 ? "," : "") + flow(item);
      return out + ']';
    case YamlKind::mapping:
      out += '{';
      for (const YamlEntry& entry : value.entries) {
        out += (out.size() > 1 ? "," : "") + flow(entry.key) + ':' + flow(entry.value);
      }
      return out + '}';
    default: return value.text;
  }
}

TEST(YamlValueTest, AliasesCopyTheirAnchorWhereverItLies) {
  // An alias copies the anchor's whole subtree, including anchors nested inside it, from any depth
  // to any later place.
  const std::pair<std::string, std::string> cases[] = {
      {"a: &x [1, &y {k: v}]\nb: *y\nc: *x\n", "{a:[1,{k:v}],b:{k:v},c:[1,{k:v}]}"},
      {"[&a x, [&b y, *a], *b]", "[x,[y,x],y]"},
      {"a: {b: {c: &x [deep]}}\nd: *x\n", "{a:{b:{c:[deep]}},d:[deep]}"},
      {"a: &o [&i x, [&j y]]\nb: *o\nc: [*i, *j]\n", "{a:[x,[y]],b:[x,[y]],c:[x,y]}"},
      {"m: {a: &v 1, b: *v}", "{m:{a:1,b:1}}"},
      // A key is still waiting for its value when the value names it.
      {"{&k key: *k}", "{key:key}"},
      {"{? &k [a, b] : *k}", "{[a,b]:[a,b]}"},
      // A redefined anchor stands for its latest value, also when that lies
      // deeper inside a sequence or mapping than the one before.
      {"[&a 1, *a, &a 2, *a]", "[1,1,2,2]"},
      {"{x: [&a 1, [&a 2]], y: *a}", "{x:[1,[2]],y:2}"},
      {"{x: [[&a 2], &a 1], y: *a}", "{x:[[2],1],y:1}"},
      {"{x: {k: [&a 1, {m: &a 2}]}, y: *a}", "{x:{k:[1,{m:2}]},y:2}"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(flow(parse_ok(text)), expected) << text;
}

TEST(YamlValueTest, AnAnchorNoAliasNamesCostsNothing) {
  std::string numbers;
  for (int i = 0; i < 10'000; ++i) numbers += i ? ", 0" : "0";
  std::string nested = "data: ";
  for (int level = 0; level < 100; ++level) nested += "&a" + std::to_string(level) + " [";
  nested += numbers + std::string(100, ']') + "\n";
  // The total is the root mapping, the key, a hundred nested sequences and ten thousand items;
  // none of the hundred anchors is ever used.
  EXPECT_EQ(parse_ok(nested).node_count, 1u + 1u + 100u + 10'000u);

  std::string flat = "data: &big [0";
  for (int i = 0; i < 1'000'000; ++i) flat += ", 0";
  flat += "]\n";
  EXPECT_EQ(parse_ok(flat).entries.at(0).value.items.size(), 1'000'001u);
}

TEST(YamlValueTest, CopiedTextIsBoundedByTheFileSize) {
  // One anchored text of a mebibyte and `aliases` copies of it.
  const std::string long_text(std::size_t{1} << 20, 'x');
  const auto file = [&](std::size_t aliases) {
    std::string text = "a: &a " + long_text + "\nb: [";
    for (std::size_t i = 0; i < aliases; ++i) text += i ? ", *a" : "*a";
    return text + "]\n";
  };
  // The bound grows with the file, a fixed allowance plus a share per input byte, so each added
  // alias also raises it slightly.
  const auto bound = [&](std::size_t aliases) {
    return kYamlCopiedTextAllowance + kYamlCopiedTextPerInputByte * file(aliases).size();
  };
  std::size_t most = 0;
  while ((most + 1) * long_text.size() <= bound(most + 1)) ++most;
  EXPECT_EQ(parse_ok(file(most)).entries.at(1).value.items.size(), most);
  // "b: [" takes columns 1 to 4 and each further alias adds four columns, so the alias at index
  // most starts at column 4*most+5.
  EXPECT_EQ(parse_error(file(most + 1)),
            "repetition limit exceeded: aliases copy more than " + std::to_string(bound(most + 1)) +
                " bytes of text at line 2 column " + std::to_string(4 * most + 5));

  // A hundred kilobytes aliased ten thousand times would take a gigabyte.
  std::string quadratic = "a: &a \"" + std::string(100'000, 'x') + "\"\nb: [";
  for (int i = 0; i < 10'000; ++i) quadratic += i ? ", *a" : "*a";
  EXPECT_NE(parse_error(quadratic + "]\n").find("bytes of text"), std::string::npos);
}

TEST(YamlValueTest, CopiedTextMayReachTheBoundExactly) {
  // 21 copies of a mebibyte and 5 of `anchored`, whose texts and tags hold
  // `text_bytes`; a comment pads the file until the copies meet the bound.
  const std::string mebibyte(std::size_t{1} << 20, 'x');
  const auto file = [&](const std::string& anchored, std::size_t text_bytes) {
    std::string text = "a: &a " + mebibyte + "\ns: &s " + anchored + "\nb: [*a";
    for (int i = 1; i < 21; ++i) text += ", *a";
    text += "]\nc: [*s, *s, *s, *s, *s]\n#";
    const std::size_t copied = 21 * mebibyte.size() + 5 * text_bytes;
    // Solves allowance + per_byte * size == copied for the length of the trailing comment; the -1
    // is the final newline.
    const std::size_t padding =
        (copied - kYamlCopiedTextAllowance) / kYamlCopiedTextPerInputByte - text.size() - 1;
    return text + std::string(padding, ' ') + "\n";
  };
  struct Case {
    std::string anchored;  // "{y}" marks where one more byte of text goes
    std::size_t text_bytes;
  };
  const Case cases[] = {
      {"yyyy{y}", 4},
      // Tags count, on scalars and on sequences and mappings.
      {"!t yy{y}", 4},
      {"!t [yy{y}, yyyy]", 8},
      // So does the text anywhere inside an anchored sequence or mapping.
      {"[yy{y}, [yy, {k: yyy}]]", 8},
      {"{k: [yyy{y}]}", 4},
  };
  for (const Case& c : cases) {
    const std::size_t mark = c.anchored.find("{y}");
    const std::string exact = c.anchored.substr(0, mark) + c.anchored.substr(mark + 3);
    const std::string at_bound = file(exact, c.text_bytes);
    // Checks that the padding hit the bound exactly, which holds only if the division above left
    // no remainder.
    ASSERT_EQ(kYamlCopiedTextAllowance + kYamlCopiedTextPerInputByte * at_bound.size(),
              21 * mebibyte.size() + 5 * c.text_bytes);
    const auto built = parse_yaml(at_bound);
    ASSERT_TRUE(built.has_value()) << c.anchored << ": " << built.error().message();
    EXPECT_EQ(built->entries.at(3).value.items.size(), 5u);

    // One byte more: the copies grow by five bytes, the bound by four.
    std::string past_bound = at_bound;
    // mark is an offset within the anchored value, counted from just after "&s ".
    past_bound.insert(past_bound.find("&s ") + 3 + mark, "y");
    const auto refused = parse_yaml(past_bound);
    ASSERT_FALSE(refused.has_value()) << c.anchored;
    EXPECT_EQ(refused.error().message(),
              "repetition limit exceeded: aliases copy more than " +
                  std::to_string(kYamlCopiedTextAllowance + kYamlCopiedTextPerInputByte * past_bound.size()) +
                  " bytes of text at line 4 column 21");
  }
}

// 999 zeros plus their sequence make 1,000 nodes; copied 1,000 times they reach the node limit
// exactly.
TEST(YamlValueTest, CopiedNodesMayReachTheBoundExactly) {
  // An anchored sequence of 1,000 nodes copied 1,000 times.
  std::string text = "a: &a [0";
  for (int i = 1; i < 999; ++i) text += ", 0";
  text += "]\nb: &b 0\nc: [*a";
  for (int i = 1; i < 1000; ++i) text += ", *a";
  text += "]\n";
  // c's own sequence plus its thousand copies of a thousand nodes each.
  EXPECT_EQ(parse_ok(text).entries.at(2).value.node_count, 1u + 1'000'000u);
  // One more alias, even of a single scalar, goes over the limit, and the error points at that
  // alias.
  EXPECT_NE(parse_error(text + "d: *b\n").find("aliases copy more than 1000000 nodes at line 4 column 4"),
            std::string::npos);
}

// A duplicate key is reported where it appears the second time, in block and flow mappings alike.
// A second document is refused, and an alias naming no known anchor is refused.
TEST(YamlValueTest, ErrorsCarryLineAndColumn) {
  EXPECT_NE(parse_error("a: 1\nb: [1, 2\n").find("at line"), std::string::npos);
  EXPECT_NE(parse_error("a: b: c\n").find("at line 1 column"), std::string::npos);
  EXPECT_EQ(parse_error("a: 1\nb: 2\na: 3\n"), "duplicate entry with key \"a\" at line 3 column 1");
  EXPECT_EQ(parse_error("x:\n  - {k: 1, k: 2}\n"), "duplicate entry with key \"k\" at line 2 column 12");
  EXPECT_NE(parse_error("a: 1\n---\nb: 2\n").find("more than one document"), std::string::npos);
  EXPECT_EQ(parse_error("a: *missing\n"), "unknown anchor at line 1 column 4");
  // The error points into the quoted scalar, at column 5.
  EXPECT_NE(parse_error("a: \"\xff\"\n").find("at line 1 column 5"), std::string::npos);
}

// Keys compare by tag, kind and resolved value rather than by text. A tagged key, or the quoted
// '1', differs from its plain twin, while 0x10 and 16 both resolve to 16 and clash.
TEST(YamlValueTest, KeysDifferingOnlyInTagOrKindAreDistinct) {
  EXPECT_EQ(parse_ok("type: a\n!t type: b\n").entries.size(), 2u);
  EXPECT_EQ(parse_ok("1: a\n'1': b\n").entries.size(), 2u);
  EXPECT_NE(parse_error("0x10: a\n16: b\n").find("duplicate entry"), std::string::npos);
}

// Exactly kMaxYamlDepth nested sequences parse with that height, and one more fails. Even a
// million unclosed brackets end in the depth error. An alias adds the anchor's height to the depth
// where it is used.
TEST(YamlValueTest, NestingIsLimitedWithoutRecursion) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_EQ(parse_ok(nested(kMaxYamlDepth)).height, kMaxYamlDepth);
  EXPECT_NE(parse_error(nested(kMaxYamlDepth + 1)).find("recursion limit exceeded"), std::string::npos);
  // Far too deep for any recursive reader.
  EXPECT_NE(parse_error(std::string(1'000'000, '[')).find("recursion limit exceeded"), std::string::npos);
  // An alias may not push a value past the limit either.
  const std::string deep_anchor =
      "a: &x " + nested(100) + "\nb: " + std::string(40, '[') + "*x" + std::string(40, ']') + "\n";
  EXPECT_NE(parse_error(deep_anchor).find("recursion limit exceeded"), std::string::npos);
  // Up to the limit, an alias of the deepest value an anchor may hold.
  const std::string deepest = "a: &x " + nested(kMaxYamlDepth - 1) + "\nb: *x\n";
  // The root mapping takes one level, so kMaxYamlDepth - 1 is the deepest value allowed under a
  // key; wrapping the alias in one more sequence goes past the limit.
  EXPECT_EQ(parse_ok(deepest).entries.at(1).value.height, kMaxYamlDepth - 1);
  EXPECT_NE(parse_error(deepest + "c: [*x]\n").find("recursion limit exceeded"), std::string::npos);
}

// Each level aliases the previous one ten times, so the copies multiply by ten per level, and the
// node limit stops the expansion.
TEST(YamlValueTest, RefusesAliasExpansionBombs) {
  std::string bomb = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int level = 1; level <= 9; ++level) {
    bomb += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [";
    for (int i = 0; i < 10; ++i) bomb += (i ? ", *a" : "*a") + std::to_string(level - 1);
    bomb += "]\n";
  }
  EXPECT_NE(parse_error(bomb).find("repetition limit exceeded: aliases copy more than 1000000 nodes"),
            std::string::npos);
  // A recursive alias names an anchor that is not finished yet.
  EXPECT_NE(parse_error("a: &r [1, *r]\n").find("unknown anchor"), std::string::npos);
}

TEST(YamlValueTest, ArbitraryBytesNeverCrash) {
  // A fixed seed keeps the random inputs the same on every run. Any failure must still report a
  // position.
  std::mt19937 random(7);
  const std::string alphabet = "[]{}:,-?&*!|>'\"#%@` \n\tab01.~\\";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 64);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    auto value = parse_yaml(text);
    if (!value) {
      EXPECT_NE(value.error().message().find(" at line "), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace scriblon::inject
