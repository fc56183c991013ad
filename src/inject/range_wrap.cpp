#include "inject/range_wrap.h"

#include <string>

#include "inject/admonition_types.h"
#include "inject/injected_ids.h"
#include "inject/render_hints.h"

namespace scriblon::inject {

support::Result<void> wrap_block_range_as_admonition(EditableSection& section, const InjectionSpec& entry,
                                                     std::size_t index, std::size_t start, std::size_t end,
                                                     const ProblemReporter& reporter) {
  BlockSequence& blocks = section.blocks();
  const std::size_t count = blocks.size();
  if (count == 0) return reporter.report("section " + section.number() + " has no child blocks");
  if (start > end) return support::fail("invalid admonition block range: start_block > end_block");
  if (end >= count) {
    return reporter.report("admonition block range [" + std::to_string(start) + "..=" + std::to_string(end) +
                           "] exceeds section '" + section.number() + "' child count " +
                           std::to_string(count));
  }

  ast::AdmonitionNode admonition;
  admonition.level = entry.level ? *entry.level : default_admonition_level(entry.type);
  admonition.children = blocks.extract(start, end);
  admonition.render_hints = merge_extra_hints(entry.render_hints, "title", entry.title);
  admonition.node_id = injected_node_id(entry, index);
  blocks.insert(start, std::move(admonition));
  return {};
}

}  // namespace scriblon::inject
