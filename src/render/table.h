#pragma once

#include <string>

#include "ast/document.h"

namespace scriblon::render {

struct Templates;

// The table node's rows (lines of its data split at runs of two or more
// spaces) as an HTML table, filled into the table template.
std::string render_table(const ast::TableNode& table, const Templates& templates);

}  // namespace scriblon::render
