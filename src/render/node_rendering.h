#pragma once

#include <string>

#include "ast/document.h"

namespace scriblon::render {

class AssetResolver;
class FillBudget;
struct SidecarRenderHints;
struct Templates;

// The HTML of one node and everything below it, honouring the component
// switches of `settings`. Figure images are read through `resolver`; every
// fill is charged to `budget`.
std::string render_node(const ast::Node& node, const Templates& templates, const SidecarRenderHints& settings,
                        const AssetResolver& resolver, FillBudget& budget);

// A paragraph; a multi-line paragraph gets its first line in bold.
std::string render_paragraph(const ast::ParagraphNode& paragraph, const Templates& templates,
                             FillBudget& budget);

// One li element with its nested items (a plain bullet list, never bold),
// ending in a line feed.
std::string render_list_item(const ast::ListItemNode& item, bool strong_first_line);

std::string render_code_block(const ast::CodeBlockNode& code_block, const Templates& templates,
                              FillBudget& budget);

// The render-hint title when it is a non-blank string (trimmed), otherwise
// the level as written. Not escaped.
std::string admonition_title(const ast::AdmonitionNode& admonition);

}  // namespace scriblon::render
