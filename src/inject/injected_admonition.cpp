/*
 * Builds the admonition shell shared by new and wrapping admonitions; callers add the children and
 * then place it.
 */
#include "inject/injected_admonition.h"

#include "inject/admonition_types.h"
#include "inject/injected_ids.h"
#include "inject/render_hints.h"

namespace scriblon::inject {

ast::AdmonitionNode injected_admonition(const InjectionSpec& entry, std::size_t index) {
  ast::AdmonitionNode admonition;
  // An explicit level on the entry wins over the level its type gives by default.
  admonition.level = entry.level ? *entry.level : default_admonition_level(entry.type);
  admonition.render_hints = merge_extra_hints(entry.render_hints, "title", entry.title);
  admonition.node_id = injected_node_id(entry, index);
  return admonition;
}

}  // namespace scriblon::inject
