/*
 * Parses YAML text into a YamlValue tree through libyaml's event stream. TreeBuilder keeps a stack
 * of open sequences and mappings. Each finished node is added to the innermost open one or becomes
 * the root, and every node records its position, tag, height, node count and text size. Plain
 * scalars are resolved with the core schema's rules. Duplicate keys, a second document, nesting
 * beyond kMaxYamlDepth and aliases that copy more than the node or byte budgets are all rejected
 * with a message that carries a position. find_key then looks up entries in the finished tree.
 */
#include "inject/yaml_value.h"

#include <yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace scriblon::inject {
namespace {

// Either of these tags on a plain scalar keeps it a string instead of resolving it.
constexpr std::string_view kCoreStringTag = "tag:yaml.org,2002:str";
constexpr std::string_view kNonSpecificTag = "!";

// Empty text never matches, so a bare prefix such as "0x" cannot count as a number.
bool all_of_class(std::string_view text, bool (*in_class)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), in_class);
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string_view without_sign(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return text;
}

// [-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
bool is_core_float(std::string_view text) {
  text = without_sign(text);
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i - start;
  };
  // A leading dot needs at least one digit after it: ".5" matches, "." does not.
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  } else {
    if (digits() == 0) return false;
    // An integer part may end in a bare dot, so "1." matches with no fraction digits.
    if (i < text.size() && text[i] == '.') {
      ++i;
      digits();
    }
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Any trailing character rejects the text, so "1.5x" stays a string.
  return i == text.size();
}

double parse_float(std::string_view text) {
  // The sign is removed and applied by hand because from_chars accepts a leading '-' but not '+';
  // "-0.0" still comes out as negative zero.
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view body = without_sign(text);
  double value = 0;
  if (std::from_chars(body.data(), body.data() + body.size(), value).ec == std::errc::result_out_of_range) {
    // Too large becomes infinite, too small becomes zero or subnormal.
    value = std::strtod(std::string(body).c_str(), nullptr);
  }
  return negative ? -value : value;
}

// Not support::parse_unsigned_decimal: the core schema also reads octal and
// hexadecimal digits and signed values down to the int64 minimum, all through
// one from_chars call.
template <typename Int>
std::optional<Int> parse_integer(std::string_view digits, int base) {
  Int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The whole text must be consumed; an overflow also gives nothing.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// Sets an integer value; false when it does not fit in 64 bits.
bool set_integer(YamlValue& value, std::string_view digits, int base, bool negative) {
  if (!negative) {
    const auto parsed = parse_integer<std::uint64_t>(digits, base);
    if (!parsed) return false;
    value.kind = YamlKind::unsigned_integer;
    value.unsigned_integer = *parsed;
    return true;
  }
  // The minus sign stays in the text given to from_chars, so "-9223372036854775808" fits in int64
  // where parsing the positive part first would overflow.
  const auto parsed = parse_integer<std::int64_t>("-" + std::string(digits), base);
  if (!parsed) return false;
  // "-0" is stored as unsigned zero, which leaves negative_integer holding only values below zero.
  if (*parsed == 0) {
    value.kind = YamlKind::unsigned_integer;
    value.unsigned_integer = 0;
  } else {
    value.kind = YamlKind::negative_integer;
    value.negative_integer = *parsed;
  }
  return true;
}

// The core schema's resolution of a plain scalar; anything unmatched stays a
// string.
void resolve_plain(YamlValue& value) {
  const std::string_view text = value.text;
  value.kind = YamlKind::string;
  // An empty plain scalar, such as a key with no value, resolves to null.
  if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") {
    value.kind = YamlKind::null;
    return;
  }
  if (text == "true" || text == "True" || text == "TRUE" || text == "false" || text == "False" ||
      text == "FALSE") {
    value.kind = YamlKind::boolean;
    // Only the accepted spellings reach this point, so the first letter alone decides the value.
    value.boolean = text.front() == 't' || text.front() == 'T';
    return;
  }
  // A sign is not allowed here: "0x1F" is 31 and "0o17" is 15. Invalid digits or a value too large
  // for 64 bits leave the scalar a string, because set_integer changes the kind only on success.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'o' || text[1] == 'x')) {
    const std::string_view digits = text.substr(2);
    const bool octal = text[1] == 'o';
    if (all_of_class(digits, octal ? is_octal_digit : is_hex_digit)) {
      set_integer(value, digits, octal ? 8 : 16, false);
    }
    return;
  }
  const std::string_view unsigned_part = without_sign(text);
  // "+5" gives unsigned 5. A decimal too large for 64 bits falls through to the float check, so
  // "99999999999999999999" becomes a floating value.
  if (all_of_class(unsigned_part, is_digit) && set_integer(value, unsigned_part, 10, text.front() == '-')) {
    return;
  }
  if (is_core_float(text)) {
    value.kind = YamlKind::floating;
    value.floating = parse_float(text);
    return;
  }
  // The infinities may carry a sign, but the NaN spellings below may not.
  if (unsigned_part == ".inf" || unsigned_part == ".Inf" || unsigned_part == ".INF") {
    value.kind = YamlKind::floating;
    value.floating = text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                         : std::numeric_limits<double>::infinity();
    return;
  }
  if (text == ".nan" || text == ".NaN" || text == ".NAN") {
    value.kind = YamlKind::floating;
    value.floating = std::numeric_limits<double>::quiet_NaN();
  }
}

// The length prefix keeps concatenated parts unambiguous: "ab" then "c" encodes as "2:ab1:c",
// while "a" then "bc" encodes as "1:a2:bc".
void append_length_prefixed(std::string& out, std::string_view text) {
  out += std::to_string(text.size());
  out += ':';
  out += text;
}

// An encoding of a key that is equal for equal keys (tags included), used to
// find a repeated key in one pass.
void append_canonical_key(std::string& out, const YamlValue& value) {
  // The tag is part of the encoding, so a tagged 1 and an untagged 1 are different keys.
  append_length_prefixed(out, value.tag);
  switch (value.kind) {
    case YamlKind::null: out += 'z'; break;
    case YamlKind::boolean: out += value.boolean ? 't' : 'f'; break;
    // The ';' ends the number, so an integer cannot run into the parts that follow it.
    case YamlKind::unsigned_integer: out += 'u' + std::to_string(value.unsigned_integer) + ';'; break;
    case YamlKind::negative_integer: out += 'n' + std::to_string(value.negative_integer) + ';'; break;
    case YamlKind::floating: {
      out += 'd';
      if (std::isnan(value.floating)) {
        out += "nan;";
      } else {
        char buffer[64];
        // Negative zero is folded into zero and every NaN encodes alike, so 0.0 and -0.0 count as
        // the same key, as do two NaNs.
        const double normalized = value.floating == 0 ? 0.0 : value.floating;
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, normalized);
        out.append(buffer, result.ptr);
        out += ';';
      }
      break;
    }
    case YamlKind::string:
      out += 's';
      append_length_prefixed(out, value.text);
      break;
    case YamlKind::sequence:
      // The element count is included, so nested collections of different shapes cannot produce
      // the same encoding.
      out += 'S' + std::to_string(value.items.size()) + ':';
      for (const YamlValue& item : value.items) append_canonical_key(out, item);
      break;
    case YamlKind::mapping:
      out += 'M' + std::to_string(value.entries.size()) + ':';
      for (const YamlEntry& entry : value.entries) {
        append_canonical_key(out, entry.key);
        append_canonical_key(out, entry.value);
      }
      break;
  }
}

std::string describe_key(const YamlValue& key) {
  switch (key.kind) {
    case YamlKind::string: {
      std::string quoted = "\"";
      for (char c : key.text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
      }
      return quoted + '"';
    }
    case YamlKind::sequence:
    case YamlKind::mapping: return "of a sequence or mapping";
    // A null key that has no text, such as an empty plain scalar, is shown as null.
    default: return key.text.empty() ? "null" : key.text;
  }
}

std::string at_position(std::size_t line, std::size_t column) {
  return " at line " + std::to_string(line) + " column " + std::to_string(column);
}

// libyaml counts lines and columns from zero, while messages count from one.
std::string at_mark(const yaml_mark_t& mark) { return at_position(mark.line + 1, mark.column + 1); }

// The one depth limit, met by a sequence or mapping that opens or by an alias.
std::unexpected<support::ErrorChain> too_deep(const yaml_mark_t& mark) {
  return support::fail("recursion limit exceeded: more than " + std::to_string(kMaxYamlDepth) +
                       " nested levels" + at_mark(mark));
}

// Frees libyaml's parser state on every path.
class LibyamlParser {
 public:
  explicit LibyamlParser(std::string_view text) {
    yaml_parser_initialize(&parser_);
    // libyaml insists on a non-null pointer, which an empty view need not have.
    const char* data = text.empty() ? "" : text.data();
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(data), text.size());
  }
  ~LibyamlParser() { yaml_parser_delete(&parser_); }
  LibyamlParser(const LibyamlParser&) = delete;
  LibyamlParser& operator=(const LibyamlParser&) = delete;
  yaml_parser_t* get() { return &parser_; }

 private:
  yaml_parser_t parser_{};
};

class LibyamlEvent {
 public:
  LibyamlEvent() = default;
  ~LibyamlEvent() {
    // Only an event that libyaml actually filled is released.
    if (filled_) yaml_event_delete(&event_);
  }
  LibyamlEvent(const LibyamlEvent&) = delete;
  LibyamlEvent& operator=(const LibyamlEvent&) = delete;
  bool next(yaml_parser_t* parser) {
    // Releases the previous event before reusing its storage.
    if (filled_) yaml_event_delete(&event_);
    filled_ = yaml_parser_parse(parser, &event_) != 0;
    return filled_;
  }
  const yaml_event_t& get() const { return event_; }

 private:
  yaml_event_t event_{};
  bool filled_ = false;
};

// Builds the value tree from libyaml's events with an explicit stack, so the
// depth of the input never reaches the call stack.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view text)
      : text_(text),
        parser_(text),
        max_copied_text_bytes_(kYamlCopiedTextAllowance + kYamlCopiedTextPerInputByte * text.size()) {}

  support::Result<YamlValue> build() {
    LibyamlEvent event;
    for (;;) {
      if (!event.next(parser_.get())) return support::fail(libyaml_error());
      const yaml_event_t& e = event.get();
      const yaml_mark_t& mark = e.start_mark;
      switch (e.type) {
        // Input that contains no document gives a default-constructed value.
        case YAML_STREAM_END_EVENT: return root_ ? std::move(*root_) : YamlValue{};
        case YAML_DOCUMENT_START_EVENT:
          // The second document is rejected as soon as it starts, before any of its content is
          // read.
          if (++documents_ > 1) {
            return support::fail(
                "deserializing from YAML containing more than one document is not supported" + at_mark(mark));
          }
          break;
        case YAML_SCALAR_EVENT: {
          YamlValue value = scalar(e);
          if (auto added = add(std::move(value), text_of(e.data.scalar.anchor)); !added) {
            return std::unexpected(added.error());
          }
          break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
          // The stack holds one frame per open collection, so its size is the current nesting
          // depth.
          if (stack_.size() >= kMaxYamlDepth) return too_deep(mark);
          const bool is_sequence = e.type == YAML_SEQUENCE_START_EVENT;
          Frame frame;
          frame.value.kind = is_sequence ? YamlKind::sequence : YamlKind::mapping;
          frame.value.style = ScalarStyle::quoted;
          frame.value.height = 1;
          frame.value.tag = text_of(is_sequence ? e.data.sequence_start.tag : e.data.mapping_start.tag);
          // A collection's text size starts with its tag, and add then adds the size of each
          // child.
          frame.value.text_bytes = frame.value.tag.size();
          frame.anchor = text_of(is_sequence ? e.data.sequence_start.anchor : e.data.mapping_start.anchor);
          set_position(frame.value, mark);
          stack_.push_back(std::move(frame));
          break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
          Frame frame = std::move(stack_.back());
          stack_.pop_back();
          // Anchors are settled before the frame is moved: moving the value keeps its element
          // storage, so the recorded addresses stay valid.
          settle_anchors(frame);
          if (auto added = add(std::move(frame.value), frame.anchor); !added) {
            return std::unexpected(added.error());
          }
          break;
        }
        case YAML_ALIAS_EVENT: {
          auto copy = alias(e, mark);
          if (!copy) return std::unexpected(copy.error());
          // A copy made by an alias carries no anchor of its own.
          if (auto added = add(std::move(*copy), {}); !added) return std::unexpected(added.error());
          break;
        }
        default: break;
      }
    }
  }

 private:
  struct Frame {
    YamlValue value;
    std::string anchor;
    // A mapping's key waits here until its value finishes, and then the two become one entry.
    std::optional<YamlValue> pending_key;
    // Canonical encodings of the keys already seen, used to spot a duplicate in constant time.
    std::unordered_set<std::string> keys;
    // Names of the anchors on this sequence's or mapping's children.
    std::vector<std::string> child_anchors;
  };

  // An anchored node, found in the tree itself so that an anchor no alias
  // names copies nothing. While its sequence or mapping is open, the node is
  // the `position`-th child (a mapping's children alternate key and value)
  // of the open one at `depth`, as it may still move; once that is finished,
  // the node no longer moves and is kept by address.
  struct Anchored {
    // The index into stack_ of the open collection that holds the node.
    std::size_t depth = 0;
    std::size_t position = 0;
    const YamlValue* node = nullptr;
  };

  static std::string text_of(const yaml_char_t* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  }

  static void set_position(YamlValue& value, const yaml_mark_t& mark) {
    value.line = mark.line + 1;
    value.column = mark.column + 1;
  }

  static YamlValue scalar(const yaml_event_t& e) {
    YamlValue value;
    value.text.assign(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
    value.tag = text_of(e.data.scalar.tag);
    value.style = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE ? ScalarStyle::plain : ScalarStyle::quoted;
    value.text_bytes = value.text.size() + value.tag.size();
    set_position(value, e.start_mark);
    // A plain scalar with any other tag is still resolved, while a quoted one is always a string:
    // '1' stays text, but 1 becomes unsigned 1.
    if (value.style == ScalarStyle::plain && value.tag != kCoreStringTag && value.tag != kNonSpecificTag) {
      resolve_plain(value);
    } else {
      value.kind = YamlKind::string;
    }
    return value;
  }

  support::Result<void> charge_copy(const YamlValue& value, const yaml_mark_t& mark) {
    // The counters are cumulative over all aliases in the document, not per alias.
    copied_nodes_ += value.node_count;
    copied_text_bytes_ += value.text_bytes;
    if (copied_nodes_ > kMaxYamlCopiedNodes) {
      return support::fail("repetition limit exceeded: aliases copy more than " +
                           std::to_string(kMaxYamlCopiedNodes) + " nodes" + at_mark(mark));
    }
    if (copied_text_bytes_ > max_copied_text_bytes_) {
      return support::fail("repetition limit exceeded: aliases copy more than " +
                           std::to_string(max_copied_text_bytes_) + " bytes of text" + at_mark(mark));
    }
    return {};
  }

  static const YamlValue& child_at(const YamlValue& collection, const std::optional<YamlValue>& pending_key,
                                   std::size_t position) {
    if (collection.kind == YamlKind::sequence) return collection.items[position];
    // A position just past the last entry is a key whose value is still open, for example an alias
    // inside the value of that same key.
    if (position / 2 == collection.entries.size()) return *pending_key;
    const YamlEntry& entry = collection.entries[position / 2];
    return position % 2 == 0 ? entry.key : entry.value;
  }

  // Called as a sequence or mapping ends: its children stay where they are
  // from now on, even when it is moved into its parent.
  void settle_anchors(const Frame& frame) {
    for (const std::string& name : frame.child_anchors) {
      Anchored& anchored = anchors_[name];
      // A deeper node that took the name later has settled already.
      if (anchored.node == nullptr) anchored.node = &child_at(frame.value, std::nullopt, anchored.position);
    }
  }

  const YamlValue& node_of(const Anchored& anchored) const {
    if (anchored.node != nullptr) return *anchored.node;
    // While the collection is still open, the node is reached through the stack by position,
    // because the vectors may still reallocate.
    const Frame& frame = stack_[anchored.depth];
    return child_at(frame.value, frame.pending_key, anchored.position);
  }

  support::Result<YamlValue> alias(const yaml_event_t& e, const yaml_mark_t& mark) {
    const std::string name = text_of(e.data.alias.anchor);
    const auto found = anchors_.find(name);
    if (found == anchors_.end()) return support::fail("unknown anchor" + at_mark(mark));
    const YamlValue& anchored = node_of(found->second);
    // Checks that pasting the copy at the current depth would stay within the same nesting limit.
    if (stack_.size() + anchored.height > kMaxYamlDepth) return too_deep(mark);
    if (auto charged = charge_copy(anchored, mark); !charged) return std::unexpected(charged.error());
    // Returns a full copy of the anchored subtree.
    return anchored;
  }

  // Places a finished node into the open sequence or mapping, or makes it the
  // document's root.
  support::Result<void> add(YamlValue value, const std::string& anchor) {
    if (stack_.empty()) {
      // Nothing follows the root that could name its anchor.
      root_ = std::move(value);
      return {};
    }
    Frame& parent = stack_.back();
    if (!anchor.empty()) {
      // Computed before the node is added: in a mapping with n entries, a new key sits at 2n and
      // its value at 2n+1.
      const std::size_t position = parent.value.kind == YamlKind::sequence
                                       ? parent.value.items.size()
                                       : 2 * parent.value.entries.size() + (parent.pending_key ? 1 : 0);
      // Reusing an anchor name replaces the earlier binding, so later aliases refer to the newest
      // node.
      anchors_[anchor] = Anchored{stack_.size() - 1, position, nullptr};
      parent.child_anchors.push_back(anchor);
    }
    // Node counts and text sizes add up along the tree, so that alias charging can read them from
    // any subtree.
    parent.value.node_count += value.node_count;
    parent.value.height = std::max(parent.value.height, value.height + 1);
    parent.value.text_bytes += value.text_bytes;
    if (parent.value.kind == YamlKind::sequence) {
      parent.value.items.push_back(std::move(value));
      return {};
    }
    if (!parent.pending_key) {
      std::string canonical;
      append_canonical_key(canonical, value);
      // Only keys are checked, and a repeat is reported at the position of the second occurrence.
      if (!parent.keys.insert(std::move(canonical)).second) {
        return support::fail("duplicate entry with key " + describe_key(value) +
                             at_position(value.line, value.column));
      }
      parent.pending_key = std::move(value);
      return {};
    }
    parent.value.entries.push_back(YamlEntry{std::move(*parent.pending_key), std::move(value)});
    parent.pending_key.reset();
    return {};
  }

  std::string libyaml_error() {
    const yaml_parser_t& p = *parser_.get();
    if (p.error == YAML_MEMORY_ERROR) return "out of memory while reading YAML";
    std::string message = p.problem ? p.problem : "unknown YAML error";
    if (p.error == YAML_READER_ERROR) {
      // The reader knows only a byte offset.
      const std::size_t offset = std::min(p.problem_offset, text_.size());
      const std::string_view before = text_.substr(0, offset);
      const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
      const std::size_t line_start = before.rfind('\n');
      const std::size_t column = line_start == std::string_view::npos ? offset + 1 : offset - line_start;
      return message + at_position(line, column);
    }
    message += at_mark(p.problem_mark);
    // libyaml's context, when present, is appended with its own position.
    if (p.context) message += std::string(", ") + p.context + at_mark(p.context_mark);
    return message;
  }

  std::string_view text_;
  LibyamlParser parser_;
  std::vector<Frame> stack_;
  std::optional<YamlValue> root_;
  std::unordered_map<std::string, Anchored> anchors_;
  const std::size_t max_copied_text_bytes_;
  std::size_t copied_nodes_ = 0;
  std::size_t copied_text_bytes_ = 0;
  int documents_ = 0;
};

}  // namespace

// A fresh builder is used for each call, so no state carries over between inputs.
support::Result<YamlValue> parse_yaml(std::string_view text) { return TreeBuilder(text).build(); }

const YamlValue* find_key(const YamlValue& mapping, std::string_view key) {
  if (mapping.kind != YamlKind::mapping) return nullptr;
  for (const YamlEntry& entry : mapping.entries) {
    // Gives the value of the first entry whose key matches; a value that is not a mapping has no
    // entries to search.
    if (entry.key.is_string(key)) return &entry.value;
  }
  return nullptr;
}

}  // namespace scriblon::inject
