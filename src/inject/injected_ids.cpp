/*
 * Makes ids for injected nodes; entries without their own id get one built from their list index.
 */
#include "inject/injected_ids.h"

namespace scriblon::inject {

std::string injected_node_id(const InjectionSpec& entry, std::size_t index) {
  if (entry.id) return *entry.id;
  return "inj-" + entry.type + "-" + std::to_string(index);
}

std::string admonition_text_id(std::size_t index) { return "inj-" + std::to_string(index) + "-p0"; }

}  // namespace scriblon::inject
