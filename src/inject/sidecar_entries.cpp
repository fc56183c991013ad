/*
 * Deserializes the parsed sidecar YAML into InjectionSpec and TargetSpec records. For each record
 * type, a table pairs each key name with a reader that is generated from a member pointer.
 * read_fields walks a mapping in document order and dispatches through that table to the
 * read_value overload that matches the member's type. Each deserialize call then checks its
 * required fields, and extract_sidecar_root gathers the two entry lists.
 */
#include "inject/sidecar_entries.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "inject/found_value.h"

namespace scriblon::inject {
namespace {

// The name that count messages give an unsigned machine-word integer.
constexpr std::string_view kCountTypeName = "usize";

// Produces messages such as "invalid type: <found>, expected a string".
std::unexpected<support::ErrorChain> invalid_type(const YamlValue& found, std::string_view expected) {
  return support::fail("invalid type: " + describe_found(found) + ", expected " + std::string(expected));
}

support::Result<void> read_value(std::string& out, const YamlValue& value) {
  if (value.kind != YamlKind::string) return invalid_type(value, "a string");
  out = value.text;
  return {};
}

support::Result<void> read_value(std::optional<std::string>& out, const YamlValue& value) {
  // Null leaves the optional empty; any other value engages it and must then be a string.
  if (value.kind == YamlKind::null) return {};
  return read_value(out.emplace(), value);
}

support::Result<void> read_value(bool& out, const YamlValue& value) {
  if (value.kind != YamlKind::boolean) return invalid_type(value, "a boolean");
  out = value.boolean;
  return {};
}

support::Result<void> read_value(std::optional<std::size_t>& out, const YamlValue& value) {
  switch (value.kind) {
    case YamlKind::null: return {};
    case YamlKind::unsigned_integer: out = static_cast<std::size_t>(value.unsigned_integer); return {};
    // A negative integer has the right type but the wrong value, so its message says "invalid
    // value" instead of "invalid type".
    case YamlKind::negative_integer:
      return support::fail("invalid value: " + describe_found(value) + ", expected " +
                           std::string(kCountTypeName));
    default: return invalid_type(value, kCountTypeName);
  }
}

// A null in place of a list reads as an empty list.
support::Result<void> read_strings(std::vector<std::string>& out, const YamlValue& value) {
  if (value.kind == YamlKind::null) return {};
  if (value.kind != YamlKind::sequence) return invalid_type(value, "a sequence");
  out.reserve(value.items.size());
  for (const YamlValue& item : value.items) {
    // Each item must itself be a string; the first item that is not aborts the read.
    if (auto read = read_value(out.emplace_back(), item); !read) return read;
  }
  return {};
}

support::Result<void> read_value(std::optional<std::vector<std::string>>& out, const YamlValue& value) {
  // Null gives an absent list, which differs from an empty sequence that gives an engaged, empty
  // list.
  if (value.kind == YamlKind::null) return {};
  return read_strings(out.emplace(), value);
}

support::Result<void> read_value(std::optional<std::vector<std::vector<std::string>>>& out,
                                 const YamlValue& value) {
  if (value.kind == YamlKind::null) return {};
  if (value.kind != YamlKind::sequence) return invalid_type(value, "a sequence");
  auto& rows = out.emplace();
  rows.reserve(value.items.size());
  for (const YamlValue& row : value.items) {
    // Each row goes through read_strings, so a null row becomes an empty row and is not an error.
    if (auto read = read_strings(rows.emplace_back(), row); !read) return read;
  }
  return {};
}

support::Result<void> read_value(std::optional<YamlValue>& out, const YamlValue& value) {
  // Any non-null value is kept whole and unchecked; value_to_render_hints decides later what it
  // can use.
  if (value.kind != YamlKind::null) out = value;
  return {};
}

support::Result<void> read_value(TargetSpec& out, const YamlValue& value) {
  auto target = TargetSpec::deserialize(value);
  // The nested target's error is passed on unchanged.
  if (!target) return std::unexpected(target.error());
  out = std::move(*target);
  return {};
}

// Recovers the owning class from a pointer-to-member type, so that read_member's record parameter
// follows from the member pointer alone.
template <typename T>
struct MemberClass;
template <typename Class, typename Member>
struct MemberClass<Member Class::*> {
  using type = Class;
};

// One instantiation per member; overload resolution on the member's type picks the matching
// read_value.
template <auto Member>
support::Result<void> read_member(typename MemberClass<decltype(Member)>::type& record,
                                  const YamlValue& value) {
  return read_value(record.*Member, value);
}

template <typename Record>
struct Field {
  std::string_view name;
  support::Result<void> (*read)(Record&, const YamlValue&);
};

// The array's order does not drive reading, because keys are read in document order; it only fixes
// the index used in the given flags that field_index looks up.
constexpr std::array<Field<InjectionSpec>, 20> kInjectionFields{{
    {"id", &read_member<&InjectionSpec::id>},
    {"type", &read_member<&InjectionSpec::type>},
    {"level", &read_member<&InjectionSpec::level>},
    {"title", &read_member<&InjectionSpec::title>},
    {"text", &read_member<&InjectionSpec::text>},
    {"src", &read_member<&InjectionSpec::src>},
    {"alt", &read_member<&InjectionSpec::alt>},
    {"caption", &read_member<&InjectionSpec::caption>},
    {"width", &read_member<&InjectionSpec::width>},
    {"alignment", &read_member<&InjectionSpec::alignment>},
    {"language", &read_member<&InjectionSpec::language>},
    {"code", &read_member<&InjectionSpec::code>},
    {"content", &read_member<&InjectionSpec::content>},
    {"headers", &read_member<&InjectionSpec::headers>},
    {"rows", &read_member<&InjectionSpec::rows>},
    {"csv", &read_member<&InjectionSpec::csv>},
    {"data_source", &read_member<&InjectionSpec::data_source>},
    {"columns", &read_member<&InjectionSpec::columns>},
    {"render_hints", &read_member<&InjectionSpec::render_hints>},
    {"target", &read_member<&InjectionSpec::target>},
}};

constexpr std::array<Field<TargetSpec>, 15> kTargetFields{{
    {"section", &read_member<&TargetSpec::section>},
    {"prepend", &read_member<&TargetSpec::prepend>},
    {"before_paragraph", &read_member<&TargetSpec::before_paragraph>},
    {"after_paragraph", &read_member<&TargetSpec::after_paragraph>},
    {"after_list", &read_member<&TargetSpec::after_list>},
    {"after_note", &read_member<&TargetSpec::after_note>},
    {"start_block", &read_member<&TargetSpec::start_block>},
    {"end_block", &read_member<&TargetSpec::end_block>},
    {"from_block", &read_member<&TargetSpec::from_block>},
    {"to_block", &read_member<&TargetSpec::to_block>},
    {"start_node", &read_member<&TargetSpec::start_node>},
    {"end_node", &read_member<&TargetSpec::end_node>},
    {"from_node", &read_member<&TargetSpec::from_node>},
    {"to_node", &read_member<&TargetSpec::to_node>},
    {"after_block", &read_member<&TargetSpec::after_block>},
}};

// Linear search over the table; a name that is not found gives N, which callers treat as unknown.
template <typename Record, std::size_t N>
constexpr std::size_t field_index(const std::array<Field<Record>, N>& fields, std::string_view name) {
  std::size_t index = 0;
  while (index < N && fields[index].name != name) ++index;
  return index;
}

// Reads the keys of a mapping (null reads as an empty one) into `record` in
// document order. Keys that name no field go to `unknown`, or are skipped when
// it is null. Returns which fields were given.
template <typename Record, std::size_t N>
support::Result<std::array<bool, N>> read_fields(
    Record& record, const YamlValue& value, const std::array<Field<Record>, N>& fields,
    std::string_view struct_name,
    std::type_identity_t<void (*)(Record&, const std::string&, const YamlValue&)> unknown) {
  // Every flag starts false, so a null value reports that no field was given.
  std::array<bool, N> given{};
  if (value.kind == YamlKind::null) return given;
  if (value.kind != YamlKind::mapping) return invalid_type(value, struct_name);
  for (const YamlEntry& entry : value.entries) {
    // Only string keys can name fields; a key such as 1 or true fails the whole record.
    if (entry.key.kind != YamlKind::string) return invalid_type(entry.key, "field identifier");
    const std::size_t index = field_index(fields, entry.key.text);
    if (index == N) {
      // TargetSpec keeps unknown keys in extra, while InjectionSpec passes null and so ignores
      // them.
      if (unknown) unknown(record, entry.key.text, entry.value);
      continue;
    }
    // A repeated known key is rejected with a message that names the key, for example "duplicate
    // field `level`".
    if (given[index]) return support::fail("duplicate field `" + entry.key.text + "`");
    given[index] = true;
    // The first field that fails aborts the record, and the fields already read are discarded
    // along with it.
    if (auto read = fields[index].read(record, entry.value); !read) return std::unexpected(read.error());
  }
  return given;
}

std::unexpected<support::ErrorChain> missing_field(std::string_view name) {
  return support::fail("missing field `" + std::string(name) + "`");
}

support::Result<std::vector<InjectionSpec>> read_list(const YamlValue* list) {
  std::vector<InjectionSpec> entries;
  // A missing list and a null list both read as no entries.
  if (!list || list->kind == YamlKind::null) return entries;
  if (list->kind != YamlKind::sequence) return invalid_type(*list, "a sequence");
  entries.reserve(list->items.size());
  for (const YamlValue& item : list->items) {
    auto entry = InjectionSpec::deserialize(item);
    // One malformed entry fails the whole list, and no partial list is returned.
    if (!entry) return std::unexpected(entry.error());
    entries.push_back(std::move(*entry));
  }
  return entries;
}

// The list under `key` at the top level, else under `structure`.
const YamlValue* find_list(const YamlValue& document, std::string_view key) {
  // A top-level key wins even when its value is null, and in that case the copy under structure is
  // never consulted.
  if (const YamlValue* list = find_key(document, key)) return list;
  const YamlValue* structure = find_key(document, "structure");
  return structure ? find_key(*structure, key) : nullptr;
}

}  // namespace

support::Result<TargetSpec> TargetSpec::deserialize(const YamlValue& value) {
  TargetSpec target;
  auto given = read_fields(target, value, kTargetFields, "struct TargetSpec",
                           [](TargetSpec& record, const std::string& key, const YamlValue& extra) {
                             // Unknown selectors are recorded for reporting; insert_or_assign
                             // keeps the last value for a key.
                             record.extra.insert_or_assign(key, extra);
                           });
  if (!given) return std::unexpected(given.error());
  // Only section is required; prepend keeps its default of false and every selector stays absent.
  if (!(*given)[field_index(kTargetFields, "section")]) return missing_field("section");
  return target;
}

std::optional<std::pair<std::size_t, std::size_t>> TargetSpec::range_pair() const {
  // The order here sets the priority among the four spellings of a range.
  const std::array<std::pair<const std::optional<std::size_t>*, const std::optional<std::size_t>*>, 4> pairs{
      {{&start_block, &end_block},
       {&from_block, &to_block},
       {&start_node, &end_node},
       {&from_node, &to_node}}};
  for (const auto& [start, end] : pairs) {
    // Both ends must come from the same pair: with start_block 1, no end_block, and from_block 3
    // with to_block 4, the result is (3, 4).
    if (*start && *end) return std::pair{**start, **end};
  }
  return std::nullopt;
}

support::Result<InjectionSpec> InjectionSpec::deserialize(const YamlValue& value) {
  InjectionSpec entry;
  auto given = read_fields(entry, value, kInjectionFields, "struct InjectionSpec", nullptr);
  if (!given) return std::unexpected(given.error());
  // Both type and target are required, and id and the other content fields may be absent.
  if (!(*given)[field_index(kInjectionFields, "type")]) return missing_field("type");
  if (!(*given)[field_index(kInjectionFields, "target")]) return missing_field("target");
  return entry;
}

support::Result<SidecarRoot> extract_sidecar_root(const YamlValue& document) {
  SidecarRoot root;
  // Injections are read first, so when both lists are malformed only the error from injections is
  // returned.
  auto injections = read_list(find_list(document, "injections"));
  if (!injections) return std::unexpected(injections.error());
  auto reclassify = read_list(find_list(document, "reclassify"));
  if (!reclassify) return std::unexpected(reclassify.error());
  root.injections = std::move(*injections);
  root.reclassify = std::move(*reclassify);
  return root;
}

}  // namespace scriblon::inject
