/*
 * Serialises the document tree as pretty-printed JSON with two-space indentation into a single
 * string. JsonWriter keeps only three pieces of state: the depth, whether the current container is
 * still empty, and whether a key was just written. The write_* helpers and NodeFieldWriter drive
 * it in a fixed member order per kind, so the same tree always gives the same text. Each serialize
 * overload starts a fresh writer, writes one top-level value and takes the buffer.
 */
#include "ast/json_writer.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace scriblon::ast {

namespace {

// Writes one pretty-printed JSON value into a growing buffer. Objects are
// written member by member: begin_object, key/value calls, end_object.
class JsonWriter {
 public:
  // Moves the buffer out, so it is called once, after the top-level value is closed.
  std::string take() { return std::move(out_); }

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // Starts an object member; the value follows with one of the value calls.
  void key(std::string_view name) {
    // Keys appear only inside objects, so the comma and indentation come from here. The value call
    // that follows sees after_key_ and adds none.
    next_member();
    quoted(name);
    out_ += ": ";
    after_key_ = true;
  }

  void string(std::string_view text) {
    value_start();
    quoted(text);
  }

  void unsigned_number(std::uint64_t value) {
    value_start();
    // 24 bytes hold the 20 digits of the largest uint64_t, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
  }

  void json_value(const nlohmann::json& value) {
    // Recurses through objects and arrays, so nested hint values get the same layout as the rest
    // of the tree. Object members come out in the order items() yields them.
    switch (value.type()) {
      case nlohmann::json::value_t::object:
        begin_object();
        for (const auto& [name, member] : value.items()) {
          key(name);
          json_value(member);
        }
        end_object();
        break;
      case nlohmann::json::value_t::array:
        begin_array();
        for (const auto& element : value) json_value(element);
        end_array();
        break;
      case nlohmann::json::value_t::string: string(value.get_ref<const std::string&>()); break;
      default:  // null, booleans and numbers: the library's own spelling
        value_start();
        out_ += value.dump();
        break;
    }
  }

  // std::map iterates in key order, so metadata keys are always written sorted.
  void string_map(const std::map<std::string, std::string>& map) {
    begin_object();
    for (const auto& [name, text] : map) {
      key(name);
      string(text);
    }
    end_object();
  }

 private:
  // Writes a JSON string: only the quote, the backslash and control bytes are
  // escaped; everything else, non-ASCII included, is copied as it is.
  void quoted(std::string_view text) {
    out_ += '"';
    // run marks the first byte not yet copied. For a"b, the quote at 1 flushes "a", sets run to 2
    // and writes \", and the tail "b" is appended after the loop.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Skips whole plain words. If it reaches the end, the break leaves the tail from run to be
      // copied after the loop.
      i = skip_plain_bytes(text, i);
      if (i == text.size()) break;
      const auto c = static_cast<unsigned char>(text[i]);
      // Bytes 0x80 and above pass unescaped, as do 0x7F and all printable ASCII except the quote
      // and the backslash.
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(text.substr(run, i - run));
      run = i + 1;
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\t': out_ += "\\t"; break;
        case '\n': out_ += "\\n"; break;
        case '\f': out_ += "\\f"; break;
        case '\r': out_ += "\\r"; break;
        default: {
          static constexpr char kHex[] = "0123456789abcdef";
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        }
      }
    }
    out_.append(text.substr(run));
    out_ += '"';
  }

  // Moves past whole groups of eight bytes that need no escape (no control
  // byte, quote or backslash); the rest is checked byte by byte.
  static std::size_t skip_plain_bytes(std::string_view text, std::size_t i) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // Words are read only while eight bytes remain; the last zero to seven bytes go to the byte
    // loop.
    while (text.size() - i >= 8) {
      std::uint64_t w;
      // memcpy reads the word without an unaligned load. A set flag means the word holds at least
      // one byte needing escape, whatever the byte order, and the byte loop then finds it.
      std::memcpy(&w, text.data() + i, 8);
      const std::uint64_t quote = w ^ (kOnes * '"');
      const std::uint64_t backslash = w ^ (kOnes * '\\');
      const std::uint64_t special =
          ((w - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes)) & ~w & kHighs;
      if (special != 0) break;
      i += 8;
    }
    return i;
  }

  void open(char bracket) {
    // The container is separated from its predecessor like any other value. empty_ then makes a
    // container with no members close as {} or [] on the same line.
    value_start();
    out_ += bracket;
    ++depth_;
    empty_ = true;
  }

  void close(char bracket) {
    // Depth drops before the newline, so the closing bracket lines up with the line that opened
    // it.
    --depth_;
    if (!empty_) newline();
    out_ += bracket;
    // Clearing empty_ marks the parent as holding a member. One flag serves every depth, because
    // the inner container is finished once closed and the parent cannot be empty after holding it.
    empty_ = false;
  }

  // Separates a member or array element from the one before it.
  void next_member() {
    if (!empty_) out_ += ',';
    newline();
    empty_ = false;
  }

  // The top-level value at depth 0 needs no separator. Array elements get their comma and
  // indentation through next_member.
  void value_start() {
    if (after_key_) {
      after_key_ = false;
    } else if (depth_ > 0) {
      next_member();
    }
  }

  void newline() {
    out_ += '\n';
    out_.append(2 * depth_, ' ');
  }

  std::string out_;
  // Nesting level, used for indentation at two spaces per level.
  std::size_t depth_ = 0;
  bool empty_ = true;
  // Set by key so that the following value is not separated again.
  bool after_key_ = false;
};

// Declared ahead because write_nodes and write_node call each other through the children of
// sections and admonitions.
void write_node(JsonWriter& w, const Node& node);

void write_nodes(JsonWriter& w, const std::vector<Node>& nodes) {
  w.begin_array();
  for (const auto& node : nodes) write_node(w, node);
  w.end_array();
}

// An unset optional writes no key at all, while a set but empty map writes "render_hints": {}.
void write_hints(JsonWriter& w, const std::optional<NodeRenderHints>& hints) {
  if (!hints) return;
  w.key("render_hints");
  w.begin_object();
  for (const auto& [name, value] : *hints) {
    w.key(name);
    w.json_value(value);
  }
  w.end_object();
}

void write_optional_string(JsonWriter& w, std::string_view name, const std::optional<std::string>& value) {
  if (!value) return;
  w.key(name);
  w.string(*value);
}

void write_source(JsonWriter& w, const SourceRef& source) {
  w.begin_object();
  w.key("line");
  w.unsigned_number(source.line);
  w.end_object();
}

// The fields of a list item, without the surrounding braces.
void write_list_item_fields(JsonWriter& w, const ListItemNode& item);

void write_list_items(JsonWriter& w, const std::vector<ListItemNode>& items) {
  w.begin_array();
  for (const auto& item : items) {
    w.begin_object();
    write_list_item_fields(w, item);
    w.end_object();
  }
  w.end_array();
}

void write_list_item_fields(JsonWriter& w, const ListItemNode& item) {
  w.key("text");
  w.string(item.text);
  // List items omit children when they have none, unlike sections and admonitions, whose children
  // array is always written, even as [].
  if (!item.children.empty()) {
    w.key("children");
    write_list_items(w, item.children);
  }
  w.key("node_id");
  w.string(item.node_id);
}

// Writes the fields of each kind after the type key that write_node has already written. The key
// order differs per kind: sections put render_hints after node_id, while figures, code blocks,
// tables and admonitions put it before.
struct NodeFieldWriter {
  JsonWriter& w;

  void operator()(const SectionNode& n) const {
    w.key("number");
    w.string(n.number);
    w.key("title");
    w.string(n.title);
    w.key("level");
    w.unsigned_number(n.level);
    w.key("children");
    write_nodes(w, n.children);
    w.key("node_id");
    w.string(n.node_id);
    if (n.source) {
      w.key("source");
      write_source(w, *n.source);
    }
    write_optional_string(w, "semantic_type", n.semantic_type);
    write_hints(w, n.render_hints);
  }
  void operator()(const ParagraphNode& n) const {
    w.key("text");
    w.string(n.text);
    w.key("node_id");
    w.string(n.node_id);
  }
  void operator()(const BulletListNode& n) const { items(n.items, n.node_id); }
  void operator()(const OrderedListNode& n) const { items(n.items, n.node_id); }
  void operator()(const ListItemNode& n) const { write_list_item_fields(w, n); }
  void operator()(const CoverNode& n) const {
    w.key("layout");
    w.string(n.layout);
    w.key("fields");
    w.string_map(n.fields);
    w.key("node_id");
    w.string(n.node_id);
  }
  void operator()(const FigureNode& n) const {
    w.key("src");
    w.string(n.src);
    write_optional_string(w, "alt", n.alt);
    write_optional_string(w, "caption", n.caption);
    write_optional_string(w, "width", n.width);
    write_hints(w, n.render_hints);
    w.key("node_id");
    w.string(n.node_id);
  }
  void operator()(const CodeBlockNode& n) const {
    write_optional_string(w, "language", n.language);
    w.key("content");
    w.string(n.content);
    write_optional_string(w, "caption", n.caption);
    write_hints(w, n.render_hints);
    w.key("node_id");
    w.string(n.node_id);
  }
  void operator()(const TableNode& n) const {
    w.key("data_source");
    w.string(n.data_source);
    write_optional_string(w, "caption", n.caption);
    if (n.columns) {
      w.key("columns");
      w.begin_array();
      for (const auto& column : *n.columns) w.string(column);
      w.end_array();
    }
    write_hints(w, n.render_hints);
    w.key("node_id");
    w.string(n.node_id);
  }
  void operator()(const AdmonitionNode& n) const {
    w.key("level");
    w.string(n.level);
    w.key("children");
    write_nodes(w, n.children);
    write_hints(w, n.render_hints);
    w.key("node_id");
    w.string(n.node_id);
  }

 private:
  void items(const std::vector<ListItemNode>& list, const std::string& node_id) const {
    w.key("items");
    write_list_items(w, list);
    w.key("node_id");
    w.string(node_id);
  }
};

void write_node(JsonWriter& w, const Node& node) {
  w.begin_object();
  w.key("type");
  w.string(node.tag());
  // The cast hands std::visit the std::variant base, on which it is defined.
  std::visit(NodeFieldWriter{w}, static_cast<const NodeVariant&>(node));
  w.end_object();
}

void write_cover(JsonWriter& w, const DocumentCover& cover) {
  w.begin_object();
  w.key("type");
  w.string(cover.type);
  w.key("title");
  w.string(cover.title);
  // Empty strings are left out here, so a cover with an empty subtitle and one with no subtitle
  // serialise alike.
  if (!cover.subtitle.empty()) {
    w.key("subtitle");
    w.string(cover.subtitle);
  }
  if (!cover.description.empty()) {
    w.key("description");
    w.string(cover.description);
  }
  if (!cover.metadata.empty()) {
    w.key("metadata");
    w.string_map(cover.metadata);
  }
  w.end_object();
}

}  // namespace

// A default Document gives {, then "type": "document", "title": "", "children": [] and "node_id":
// "doc" on their own indented lines, then }, with no trailing newline.
std::string serialize(const Document& document) {
  JsonWriter w;
  w.begin_object();
  w.key("type");
  w.string(document.type);
  if (document.cover) {
    w.key("cover");
    write_cover(w, *document.cover);
  }
  w.key("title");
  w.string(document.title);
  write_optional_string(w, "subtitle", document.subtitle);
  write_optional_string(w, "description", document.description);
  if (!document.metadata.empty()) {
    w.key("metadata");
    w.string_map(document.metadata);
  }
  w.key("children");
  write_nodes(w, document.children);
  w.key("node_id");
  w.string(document.node_id);
  w.end_object();
  return w.take();
}

std::string serialize(const DocumentCover& cover) {
  JsonWriter w;
  write_cover(w, cover);
  return w.take();
}

// Writes the node as a top-level object, so the output starts at depth 0 without indentation.
std::string serialize(const Node& node) {
  JsonWriter w;
  write_node(w, node);
  return w.take();
}

// A list item carries no type key, so its object is only its fields, unlike serialize(Node) given
// a ListItemNode.
std::string serialize(const ListItemNode& item) {
  JsonWriter w;
  w.begin_object();
  write_list_item_fields(w, item);
  w.end_object();
  return w.take();
}

std::string serialize(const SourceRef& source) {
  JsonWriter w;
  write_source(w, source);
  return w.take();
}

}  // namespace scriblon::ast
