#include "inject/range_wrap.h"

#include <iterator>
#include <string>

#include "inject/admonition_types.h"
#include "inject/injected_ids.h"
#include "inject/render_hints.h"

namespace scriblon::inject {

support::Result<void> wrap_block_range_as_admonition(ast::SectionNode& section, const InjectionSpec& entry,
                                                     std::size_t index, std::size_t start, std::size_t end,
                                                     const ProblemReporter& reporter) {
  auto& children = section.children;
  if (children.empty()) return reporter.report("section " + section.number + " has no child blocks");
  if (start > end) return support::fail("invalid admonition block range: start_block > end_block");
  if (end >= children.size()) {
    return reporter.report("admonition block range [" + std::to_string(start) + "..=" + std::to_string(end) +
                           "] exceeds section '" + section.number + "' child count " +
                           std::to_string(children.size()));
  }

  ast::AdmonitionNode admonition;
  admonition.level = entry.level ? *entry.level : default_admonition_level(entry.type);
  const auto first = children.begin() + static_cast<std::ptrdiff_t>(start);
  const auto last = children.begin() + static_cast<std::ptrdiff_t>(end) + 1;
  admonition.children.assign(std::make_move_iterator(first), std::make_move_iterator(last));
  admonition.render_hints = merge_extra_hints(entry.render_hints, "title", entry.title);
  admonition.node_id = injected_node_id(entry, index);

  // The admonition takes the first slot of the range; the rest closes up.
  *first = ast::Node(std::move(admonition));
  children.erase(first + 1, last);
  return {};
}

}  // namespace scriblon::inject
