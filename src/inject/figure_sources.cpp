#include "inject/figure_sources.h"

#include "inject/sidecar_entries.h"
#include "inject/yaml_value.h"

namespace scriblon::inject {

std::vector<std::string> injected_figure_sources(std::string_view sidecar_text) {
  const support::Result<YamlValue> yaml = parse_yaml(sidecar_text);
  if (!yaml) return {};
  const support::Result<SidecarRoot> root = extract_sidecar_root(*yaml);
  if (!root) return {};
  std::vector<std::string> sources;
  for (const InjectionSpec& entry : root->injections) {
    if (entry.type == "figure" && entry.src) sources.push_back(*entry.src);
  }
  return sources;
}

}  // namespace scriblon::inject
