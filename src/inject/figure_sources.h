#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scriblon::inject {

// The `src` of every figure entry in the SIDECAR file's injection list: the
// images that merging may put into the tree, as written. Empty when the
// lists cannot be read (merging then fails).
std::vector<std::string> injected_figure_sources(std::string_view sidecar_text);

}  // namespace scriblon::inject
