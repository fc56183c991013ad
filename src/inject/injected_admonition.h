#pragma once

#include <cstddef>

#include "ast/document.h"
#include "inject/sidecar_entries.h"

namespace scriblon::inject {

// An entry's admonition without children: the entry's level or its type's
// default, its title as the "title" hint, and its id.
ast::AdmonitionNode injected_admonition(const InjectionSpec& entry, std::size_t index);

}  // namespace scriblon::inject
