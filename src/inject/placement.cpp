/*
 * Places a new node among an open section's blocks according to its target selector. A position
 * comes directly from a block index or from the ordinal of a paragraph, list or note admonition in
 * the BlockSequence. A missing target goes through the reporter; in lenient mode it warns with ";
 * appending" and the node goes last.
 */
#include "inject/placement.h"

#include <optional>
#include <string>

namespace scriblon::inject {
namespace {

constexpr std::string_view kAppending = "; appending";

void append(EditableSection& section, ast::Node node) {
  // Inserting at size() puts the node after every block.
  section.blocks().insert(section.blocks().size(), std::move(node));
}

// After-selectors insert one past the match, and a missing match stays missing so that it is
// reported.
std::optional<std::size_t> just_after(std::optional<std::size_t> position) {
  return position ? std::optional(*position + 1) : std::nullopt;
}

// A missing target: an error when strict, else a warning and the node goes last.
support::Result<void> report_and_append(EditableSection& section, ast::Node node, const std::string& message,
                                        const ProblemReporter& reporter) {
  // In strict mode the failure returns before the append, so the node is dropped.
  if (auto reported = reporter.report(message, kAppending); !reported) return reported;
  append(section, std::move(node));
  return {};
}

// Inserts at `position`; without one, `label` and `n` name the missing target.
support::Result<void> insert_at_match(EditableSection& section, ast::Node node,
                                      std::optional<std::size_t> position, const ProblemReporter& reporter,
                                      std::string_view label, std::size_t n) {
  if (position) {
    section.blocks().insert(*position, std::move(node));
    return {};
  }
  return report_and_append(
      section, std::move(node),
      "target " + std::string(label) + " #" + std::to_string(n) + " not found in section " + section.number(),
      reporter);
}

}  // namespace

// n is a zero-based position. With 3 blocks, n = 2 inserts at 3 (last), while n = 3 is out of
// range and is reported.
support::Result<void> insert_after_block(EditableSection& section, ast::Node node, std::size_t n,
                                         const ProblemReporter& reporter) {
  const std::size_t count = section.blocks().size();
  if (n < count) {
    section.blocks().insert(n + 1, std::move(node));
    return {};
  }
  return report_and_append(section, std::move(node),
                           "after_block=" + std::to_string(n) + " is out of range for section '" +
                               section.number() + "' with " + std::to_string(count) + " child blocks",
                           reporter);
}

support::Result<void> insert_node(EditableSection& section, ast::Node node, const TargetSpec& target,
                                  const ProblemReporter& reporter) {
  const BlockSequence& blocks = section.blocks();
  // Only the first selector present in this order is used; prepend never reports, even on an empty
  // section.
  if (target.prepend) {
    section.blocks().insert(0, std::move(node));
    return {};
  }
  if (target.after_block) return insert_after_block(section, std::move(node), *target.after_block, reporter);
  // before_paragraph 1 finds the second paragraph, say at position 4, and inserts at 4, which
  // moves that paragraph to 5.
  if (target.before_paragraph) {
    const std::size_t n = *target.before_paragraph;
    return insert_at_match(section, std::move(node), blocks.nth_position(BlockKind::paragraph, n), reporter,
                           "paragraph", n);
  }
  if (target.after_paragraph) {
    const std::size_t n = *target.after_paragraph;
    // With that paragraph at 4, after_paragraph 1 inserts at 5.
    return insert_at_match(section, std::move(node), just_after(blocks.nth_position(BlockKind::paragraph, n)),
                           reporter, "paragraph", n);
  }
  if (target.after_list) {
    const std::size_t n = *target.after_list;
    return insert_at_match(section, std::move(node), just_after(blocks.nth_position(BlockKind::list, n)),
                           reporter, "list", n);
  }
  if (target.after_note) {
    const std::size_t n = *target.after_note;
    return insert_at_match(section, std::move(node),
                           just_after(blocks.nth_position(BlockKind::note_admonition, n)), reporter,
                           "note admonition", n);
  }
  // With no selector the node is appended and nothing is reported.
  append(section, std::move(node));
  return {};
}

}  // namespace scriblon::inject
