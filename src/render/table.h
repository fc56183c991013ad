#pragma once

#include <string>

#include "ast/document.h"

namespace scriblon::render {

class FillBudget;
struct Templates;

// The table node's rows (lines of its data split at runs of two or more
// spaces) as an HTML table, filled into the table template within `budget`.
std::string render_table(const ast::TableNode& table, const Templates& templates, FillBudget& budget);

}  // namespace scriblon::render
