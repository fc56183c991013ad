#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inject/yaml_value.h"
#include "support/error_chain.h"

namespace scriblon::inject {

// Where an entry applies: the section and the selectors inside it.
struct TargetSpec {
  std::string section;
  bool prepend = false;
  std::optional<std::size_t> before_paragraph;
  std::optional<std::size_t> after_paragraph;
  std::optional<std::size_t> after_list;
  std::optional<std::size_t> after_note;
  std::optional<std::size_t> start_block;
  std::optional<std::size_t> end_block;
  std::optional<std::size_t> from_block;
  std::optional<std::size_t> to_block;
  std::optional<std::size_t> start_node;
  std::optional<std::size_t> end_node;
  std::optional<std::size_t> from_node;
  std::optional<std::size_t> to_node;
  std::optional<std::size_t> after_block;
  // Keys that name no selector, kept so that they can be reported.
  std::map<std::string, YamlValue> extra;

  static support::Result<TargetSpec> deserialize(const YamlValue& value);

  // The first complete (start, end) pair of start_block/end_block,
  // from_block/to_block, start_node/end_node, from_node/to_node.
  std::optional<std::pair<std::size_t, std::size_t>> range_pair() const;
};

// One entry of the reclassify or injections list.
struct InjectionSpec {
  std::optional<std::string> id;
  std::string type;
  std::optional<std::string> level;
  std::optional<std::string> title;
  std::optional<std::string> text;
  std::optional<std::string> src;
  std::optional<std::string> alt;
  std::optional<std::string> caption;
  std::optional<std::string> width;
  std::optional<std::string> alignment;
  std::optional<std::string> language;
  std::optional<std::string> code;
  std::optional<std::string> content;
  std::optional<std::vector<std::string>> headers;
  std::optional<std::vector<std::vector<std::string>>> rows;
  std::optional<std::string> csv;
  std::optional<std::string> data_source;
  std::optional<std::vector<std::string>> columns;
  std::optional<YamlValue> render_hints;
  TargetSpec target;

  static support::Result<InjectionSpec> deserialize(const YamlValue& value);
};

struct SidecarRoot {
  std::vector<InjectionSpec> injections;
  std::vector<InjectionSpec> reclassify;
};

// Reads the injections and reclassify lists, from the top level or from under
// `structure`. Errors are single messages without a position.
support::Result<SidecarRoot> extract_sidecar_root(const YamlValue& document);

}  // namespace scriblon::inject
