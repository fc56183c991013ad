/*
 * Looks up a component name in the sidecar settings; a name missing from the map counts as
 * enabled.
 */
#include "render/component_switches.h"

#include "render/sidecar_render_hints.h"

namespace scriblon::render {

bool is_component_enabled(const SidecarRenderHints& settings, std::string_view name) {
  const auto found = settings.components.find(std::string(name));
  return found == settings.components.end() || found->second;
}

}  // namespace scriblon::render
