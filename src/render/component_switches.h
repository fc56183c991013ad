#pragma once

#include <string_view>

namespace scriblon::render {

struct SidecarRenderHints;

// A component is off only when the SIDECAR `components` map switches it off
// under exactly this name.
bool is_component_enabled(const SidecarRenderHints& settings, std::string_view name);

}  // namespace scriblon::render
