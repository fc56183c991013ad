#pragma once

#include <string_view>

namespace scriblon::render {

// The fixed <script> element of print pages that marks the root element
// "ready" on load and "prepared" when printing begins.
std::string_view render_print_runtime_script();

}  // namespace scriblon::render
