#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/error_chain.h"

namespace scriblon::inject {

// Nesting deeper than this many sequences and mappings is refused.
inline constexpr std::size_t kMaxYamlDepth = 128;
// Each alias copies its anchor's value. So that a small file cannot expand
// into an enormous tree, the copies may hold at most this many nodes, and at
// most this many bytes of text plus four for each byte of the file (a long
// text reused a few times stays far below). An anchor no alias names copies
// nothing.
inline constexpr std::size_t kMaxYamlCopiedNodes = 1'000'000;
inline constexpr std::size_t kYamlCopiedTextAllowance = std::size_t{16} << 20;
inline constexpr std::size_t kYamlCopiedTextPerInputByte = 4;

enum class YamlKind {
  null,
  boolean,
  unsigned_integer,
  negative_integer,
  floating,
  string,
  sequence,
  mapping,
};

// Block scalars (literal and folded) count as quoted: only plain scalars are
// resolved to null, booleans and numbers.
enum class ScalarStyle { plain, quoted };

struct YamlEntry;

// One node of a YAML document. Tags are kept but play no part in the kind,
// except that the core string tag makes a plain scalar a string.
struct YamlValue {
  YamlKind kind = YamlKind::null;
  ScalarStyle style = ScalarStyle::plain;
  std::string tag;
  // The scalar's text as written (the value of a string).
  std::string text;
  bool boolean = false;
  std::uint64_t unsigned_integer = 0;
  std::int64_t negative_integer = 0;
  double floating = 0;
  std::vector<YamlValue> items;
  std::vector<YamlEntry> entries;  // mappings, in document order
  // 1-based position of the node in the text.
  std::size_t line = 0;
  std::size_t column = 0;
  // Size of the subtree: nodes in it, sequence/mapping levels in it, and
  // bytes of its texts and tags.
  std::size_t node_count = 1;
  std::size_t height = 0;
  std::size_t text_bytes = 0;

  bool is_string(std::string_view value) const { return kind == YamlKind::string && text == value; }
};

struct YamlEntry {
  YamlValue key;
  YamlValue value;
};

// Reads a whole YAML text of at most one document. An empty text, or one of
// comments only, gives null. Errors name their line and column.
support::Result<YamlValue> parse_yaml(std::string_view text);

// A mapping's value under the string key `key`, or nullptr.
const YamlValue* find_key(const YamlValue& mapping, std::string_view key);

}  // namespace scriblon::inject
