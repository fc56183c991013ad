#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scriblon::render {

class AssetResolver;
struct SidecarRenderHints;

// The page and block templates of one render, each the whole text of its
// file as read, or a built-in text.
struct Templates {
  std::string base;
  std::string layout;
  std::string header;
  std::string cover;
  std::string section;
  std::string paragraph;
  std::string list;
  std::string figure;
  std::string code_block;
  std::string admonition;
  std::string table;

  // Reads every template, in field order, from the paths of `settings`.
  static Templates load_with_resolver(const SidecarRenderHints& settings, const AssetResolver& resolver);
};

// Every path that loading the templates with `settings` through `resolver`
// tries, in order: for each template its configured and default paths up to
// the first that reads, an empty setting as an empty path. Reads them.
std::vector<std::string> template_paths(const SidecarRenderHints& settings, const AssetResolver& resolver);

// The text of the configured path, else of the default path (tried even
// when both are the same), else a copy of `builtin`. Read errors are dropped.
std::string read_template(const AssetResolver& resolver, std::string_view configured_path,
                          std::string_view default_path, std::string_view builtin);

}  // namespace scriblon::render
