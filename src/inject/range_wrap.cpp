#include "inject/range_wrap.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "inject/injected_admonition.h"

namespace scriblon::inject {
namespace {

// Wrapping the same blocks again and again nests admonitions without end;
// past this depth the page and the JSON trees grow with the square of the
// depth, so such a file is refused instead.
constexpr std::size_t kMaxAdmonitionNesting = 100;

// How deep admonitions nest among `nodes` (0 when there is none).
std::size_t admonition_depth(const std::vector<ast::Node>& nodes) {
  std::size_t deepest = 0;
  std::vector<std::pair<const std::vector<ast::Node>*, std::size_t>> pending{{&nodes, 0}};
  while (!pending.empty()) {
    const auto [children, depth] = pending.back();
    pending.pop_back();
    for (const ast::Node& node : *children) {
      if (const auto* admonition = std::get_if<ast::AdmonitionNode>(&node)) {
        deepest = std::max(deepest, depth + 1);
        pending.emplace_back(&admonition->children, depth + 1);
      }
    }
  }
  return deepest;
}

}  // namespace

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

  ast::AdmonitionNode admonition = injected_admonition(entry, index);
  admonition.children = blocks.extract(start, end);
  // An error ends the whole merge, so the extracted blocks need no putting back.
  if (admonition_depth(admonition.children) >= kMaxAdmonitionNesting) {
    return support::fail("admonition block range [" + std::to_string(start) + "..=" + std::to_string(end) +
                         "] of section '" + section.number() + "' would nest admonitions more than " +
                         std::to_string(kMaxAdmonitionNesting) + " levels deep");
  }
  blocks.insert(start, std::move(admonition));
  return {};
}

}  // namespace scriblon::inject
