/*
 * Turns an entry's YAML render_hints value into a node hint map by way of JSON. to_json converts
 * the value tree recursively, and json_key converts each mapping key. One unconvertible key or
 * value anywhere discards the whole result rather than a part of it. value_to_render_hints accepts
 * only a top-level mapping, and merge_extra_hints builds on it and can add one string hint under a
 * given name.
 */
#include "inject/render_hints.h"

#include <cmath>

namespace scriblon::inject {
namespace {

// JSON object keys: strings as they are, integers and booleans as their text;
// other keys cannot be converted.
std::optional<std::string> json_key(const YamlValue& key) {
  switch (key.kind) {
    // Strings pass through unchanged, so the boolean true and the string "true" both become the
    // key "true".
    case YamlKind::string: return key.text;
    case YamlKind::boolean: return key.boolean ? "true" : "false";
    case YamlKind::unsigned_integer: return std::to_string(key.unsigned_integer);
    case YamlKind::negative_integer: return std::to_string(key.negative_integer);
    default: return std::nullopt;
  }
}

// Tags are dropped; non-finite numbers become null as JSON has no such values.
std::optional<nlohmann::json> to_json(const YamlValue& value) {
  switch (value.kind) {
    case YamlKind::null: return nlohmann::json(nullptr);
    case YamlKind::boolean: return nlohmann::json(value.boolean);
    case YamlKind::unsigned_integer: return nlohmann::json(value.unsigned_integer);
    case YamlKind::negative_integer: return nlohmann::json(value.negative_integer);
    case YamlKind::floating:
      // Covers .inf, -.inf and .nan, which become null while finite values keep their number.
      return std::isfinite(value.floating) ? nlohmann::json(value.floating) : nlohmann::json(nullptr);
    case YamlKind::string: return nlohmann::json(value.text);
    case YamlKind::sequence: {
      nlohmann::json array = nlohmann::json::array();
      for (const YamlValue& item : value.items) {
        auto converted = to_json(item);
        // A single unconvertible item fails the whole sequence, and with it every enclosing value.
        if (!converted) return std::nullopt;
        array.push_back(std::move(*converted));
      }
      return array;
    }
    case YamlKind::mapping: {
      nlohmann::json object = nlohmann::json::object();
      for (const YamlEntry& entry : value.entries) {
        auto key = json_key(entry.key);
        auto converted = to_json(entry.value);
        if (!key || !converted) return std::nullopt;
        // Assignment lets a later entry overwrite an earlier one whose key converts to the same
        // text: with keys true and "true" in that order, only the second value survives.
        object[*key] = std::move(*converted);
      }
      return object;
    }
  }
  // Reached only for a kind outside the cases above, which then counts as unconvertible.
  return std::nullopt;
}

}  // namespace

std::optional<ast::NodeRenderHints> value_to_render_hints(const std::optional<YamlValue>& value) {
  // Scalars and sequences give no hints even though to_json could convert them.
  if (!value || value->kind != YamlKind::mapping) return std::nullopt;
  auto object = to_json(*value);
  if (!object) return std::nullopt;
  ast::NodeRenderHints hints;
  // The JSON object iterates its members in key order, which is what makes the resulting map
  // sorted.
  for (auto& [key, member] : object->items()) hints.emplace(key, std::move(member));
  return hints;
}

std::optional<ast::NodeRenderHints> merge_extra_hints(const std::optional<YamlValue>& value,
                                                      std::string_view name,
                                                      const std::optional<std::string>& text) {
  ast::NodeRenderHints hints = value_to_render_hints(value).value_or(ast::NodeRenderHints{});
  // A text given here replaces any value that render_hints already held under the same name.
  if (text) hints.insert_or_assign(std::string(name), nlohmann::json(*text));
  // Absent hints with no text, or an empty mapping with no text, come out as none rather than an
  // empty map.
  if (hints.empty()) return std::nullopt;
  return hints;
}

}  // namespace scriblon::inject
