/*
 * Applies a sidecar's reclassify list, then its injection list, to a copy of a document. Each
 * entry is checked for unknown target keys, its section is found through a SectionIndex and opened
 * once as an EditableSection, and then a range wrap or a node builder edits it. When the index has
 * nested sections, open sections are written back after every entry; they are always written back
 * at the end. A ProblemReporter decides whether a skippable problem fails the merge or becomes a
 * warning, and each failure gets context naming the list, the index and the type.
 */
#include "inject/merge.h"

#include <iostream>
#include <string>
#include <unordered_map>

#include "inject/admonition_types.h"
#include "inject/editable_section.h"
#include "inject/node_builders.h"
#include "inject/problem_reporter.h"
#include "inject/range_wrap.h"
#include "inject/section_index.h"
#include "inject/sidecar_entries.h"
#include "inject/yaml_value.h"

namespace scriblon::inject {
namespace {

constexpr std::string_view kMissingRangeMessage =
    "reclassify admonition requires start/end block selectors (start_block/end_block, "
    "from_block/to_block, start_node/end_node, or from_node/to_node)";

// Sections being edited, each opened on its first edit.
class OpenSections {
 public:
  // try_emplace builds an EditableSection only when the section is not open yet, so later edits
  // share one BlockSequence. Building it moves the section's children out until close.
  EditableSection& open(ast::SectionNode& section) {
    return sections_.try_emplace(&section, section).first->second;
  }

  // While a section is open its children vector is empty, so the tree must not be read until this
  // writes every open section back.
  void close_all() {
    for (auto& [section, editable] : sections_) editable.close();
    sections_.clear();
  }

 private:
  std::unordered_map<ast::SectionNode*, EditableSection> sections_;
};

// Holds references shared by each entry's apply step; the referenced objects live in
// merge_sidecar_entries for the whole pass.
struct MergeState {
  const SectionIndex& sections;
  OpenSections& open_sections;
  const ProblemReporter& reporter;
};

// Lists every extra key, separated by commas, for example "unsupported target selector key(s): a,
// b". In lenient mode this only warns and the entry is still applied.
support::Result<void> validate_target_keys(const TargetSpec& target, const ProblemReporter& reporter) {
  if (target.extra.empty()) return {};
  std::string message = "unsupported target selector key(s): ";
  bool first = true;
  for (const auto& [key, value] : target.extra) {
    if (!first) message += ", ";
    message += key;
    first = false;
  }
  return reporter.report(message);
}

// Gives a label such as "injection #2 (figure)", using the zero-based index within its list.
std::string entry_label(std::string_view list, std::size_t index, const InjectionSpec& entry) {
  return std::string(list) + " #" + std::to_string(index) + " (" + entry.type + ")";
}

// The entry's section opened for editing, or nullptr once a missing section
// was reported.
support::Result<EditableSection*> target_section(const MergeState& state, const InjectionSpec& entry) {
  if (ast::SectionNode* section = state.sections.find(entry.target.section)) {
    return &state.open_sections.open(*section);
  }
  // Strict mode passes the report's failure on. Lenient mode has already written the warning, and
  // nullptr tells the caller to skip the entry.
  if (auto reported = state.reporter.report("target section not found: " + entry.target.section); !reported) {
    return std::unexpected(reported.error());
  }
  return nullptr;
}

// Reclassify only wraps an existing range. An unsupported type is reported, but a missing
// start/end pair always fails, even in lenient mode.
support::Result<void> apply_reclassify(const MergeState& state, const InjectionSpec& entry,
                                       std::size_t index) {
  auto section = target_section(state, entry);
  if (!section) return std::unexpected(section.error());
  if (!*section) return {};  // skipped after its warning
  if (!is_admonition_type(entry.type))
    return state.reporter.report("unsupported reclassify type: " + entry.type);
  const auto range = entry.target.range_pair();
  if (!range) return support::fail(std::string(kMissingRangeMessage));
  return wrap_block_range_as_admonition(**section, entry, index, range->first, range->second, state.reporter);
}

// The builder is chosen from the entry type; an unsupported type is reported, so lenient mode
// skips the entry.
support::Result<void> apply_injection(const MergeState& state, const InjectionSpec& entry,
                                      std::size_t index) {
  auto section = target_section(state, entry);
  if (!section) return std::unexpected(section.error());
  if (!*section) return {};  // skipped after its warning
  const NodeBuilder build = builder_for(entry.type);
  if (!build) return state.reporter.report("unsupported injection type: " + entry.type);
  return build(**section, entry, index, state.reporter);
}

using ApplyEntry = support::Result<void> (*)(const MergeState&, const InjectionSpec&, std::size_t);

support::Result<void> apply_list(const std::vector<InjectionSpec>& entries, std::string_view list_name,
                                 ApplyEntry apply, const MergeState& state) {
  // index restarts at 0 for each list and is passed on for generated ids and for message labels.
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const InjectionSpec& entry = entries[index];
    if (auto valid = validate_target_keys(entry.target, state.reporter); !valid) {
      return std::unexpected(
          std::move(valid.error())
              .context("failed to validate target keys for " + entry_label(list_name, index, entry)));
    }
    if (auto applied = apply(state, entry, index); !applied) {
      return std::unexpected(
          std::move(applied.error()).context("failed to apply " + entry_label(list_name, index, entry)));
    }
    // A lookup that descends into sections must see their real children.
    if (state.sections.has_nested_sections()) state.open_sections.close_all();
  }
  return {};
}

}  // namespace

// Parsing and extraction each add their own context, so a message shows which step failed.
support::Result<SidecarRoot> read_sidecar_entries(std::string_view sidecar_text) {
  auto yaml = parse_yaml(sidecar_text);
  if (!yaml) return std::unexpected(std::move(yaml.error()).context("failed to parse sidecar YAML"));
  auto root = extract_sidecar_root(*yaml);
  if (!root) {
    return std::unexpected(std::move(root.error()).context("failed to extract injections from sidecar YAML"));
  }
  return root;
}

support::Result<ast::Document> merge_sidecar_entries(const ast::Document& base, const SidecarRoot& entries,
                                                     bool strict, std::ostream& warnings) {
  // Only the copy is edited, so base stays unchanged even when the merge fails.
  ast::Document merged = base;
  // The index is built over the copy's children, which are the sections that get edited.
  const SectionIndex sections(merged.children);
  OpenSections open_sections;
  const ProblemReporter reporter(strict, warnings);
  const MergeState state{sections, open_sections, reporter};
  // Reclassify runs first, so injection selectors count blocks as they are after any wrapping.
  if (auto applied = apply_list(entries.reclassify, "reclassify", apply_reclassify, state); !applied) {
    return std::unexpected(std::move(applied.error()));
  }
  if (auto applied = apply_list(entries.injections, "injection", apply_injection, state); !applied) {
    return std::unexpected(std::move(applied.error()));
  }
  // Open sections hold their children outside the tree, so this must run before the copy is
  // returned. Error returns skip it because the copy is then discarded.
  open_sections.close_all();
  return merged;
}

// Lenient warnings go to std::cerr.
support::Result<ast::Document> merge_sidecar_entries(const ast::Document& base, const SidecarRoot& entries,
                                                     bool strict) {
  return merge_sidecar_entries(base, entries, strict, std::cerr);
}

support::Result<ast::Document> merge_basic_ast_and_sidecar_yaml(const ast::Document& base,
                                                                std::string_view sidecar_text, bool strict,
                                                                std::ostream& warnings) {
  const support::Result<SidecarRoot> entries = read_sidecar_entries(sidecar_text);
  if (!entries) return std::unexpected(entries.error());
  return merge_sidecar_entries(base, *entries, strict, warnings);
}

support::Result<ast::Document> merge_basic_ast_and_sidecar_yaml(const ast::Document& base,
                                                                std::string_view sidecar_text, bool strict) {
  return merge_basic_ast_and_sidecar_yaml(base, sidecar_text, strict, std::cerr);
}

}  // namespace scriblon::inject
