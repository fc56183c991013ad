#pragma once

#include <cstddef>
#include <string>

#include "inject/sidecar_entries.h"

namespace scriblon::inject {

// The entry's `id` when given, else "inj-{type}-{index}".
std::string injected_node_id(const InjectionSpec& entry, std::size_t index);

// The id of the text paragraph inside a new admonition: "inj-{index}-p0".
std::string admonition_text_id(std::size_t index);

}  // namespace scriblon::inject
