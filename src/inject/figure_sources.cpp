/*
 * Collects the src of each entry in the injection list whose type is exactly "figure" and which
 * has a src, keeping list order.
 */
#include "inject/figure_sources.h"

namespace scriblon::inject {

std::vector<std::string> injected_figure_sources(const SidecarRoot& entries) {
  std::vector<std::string> sources;
  for (const InjectionSpec& entry : entries.injections) {
    if (entry.type == "figure" && entry.src) sources.push_back(*entry.src);
  }
  return sources;
}

}  // namespace scriblon::inject
