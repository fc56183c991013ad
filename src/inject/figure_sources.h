#pragma once

#include <string>
#include <vector>

#include "inject/sidecar_entries.h"

namespace scriblon::inject {

// The `src` of every figure entry in the injection list: the images that
// merging may put into the tree, as written.
std::vector<std::string> injected_figure_sources(const SidecarRoot& entries);

}  // namespace scriblon::inject
