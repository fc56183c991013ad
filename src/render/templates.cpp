/*
 * Loads the eleven page and block templates. Each is read from its configured path, then from its
 * default path under SIDECAR/, and otherwise falls back to a built-in text. The code block
 * template also tries a hyphenated file name last. template_paths runs the very same loading
 * through a resolver that records each path asked for. The listed paths therefore match what
 * loading tries, with no second list to keep in step.
 */
#include "render/templates.h"

#include <initializer_list>
#include <utility>

#include "render/asset_resolver.h"
#include "render/builtin_templates.h"
#include "render/sidecar_render_hints.h"

namespace scriblon::render {

namespace {

// Tried only for the code block template, after its configured and default paths.
constexpr std::string_view kHyphenatedCodeBlockPath = "SIDECAR/templates/code-block.html";

// Returns the text of the first path whose read succeeds. A failed read, for any reason, moves on
// to the next path, and an empty path is still handed to the resolver. Only when every path fails
// is `builtin` copied.
std::string read_first_readable(const AssetResolver& resolver, std::initializer_list<std::string_view> paths,
                                std::string_view builtin) {
  for (const std::string_view path : paths) {
    if (auto text = resolver.read_text(path)) return std::move(*text);
  }
  return std::string(builtin);
}

// Notes every path asked for and reads it through another resolver.
class PathRecorder final : public AssetResolver {
 public:
  explicit PathRecorder(const AssetResolver& files) : files_(files) {}

  // Both reads go through noted, so paths are recorded in call order whether the read succeeds or
  // not.
  AssetRead read_bytes(std::string_view path) const override { return noted(path, files_.read_bytes(path)); }
  AssetRead read_text(std::string_view path) const override { return noted(path, files_.read_text(path)); }

  // Hands the recorded paths over by move, without copying them.
  std::vector<std::string> take() { return std::move(paths_); }

 private:
  AssetRead noted(std::string_view path, AssetRead read) const {
    paths_.emplace_back(path);
    return read;
  }

  const AssetResolver& files_;
  // Mutable because the read overrides are const yet must append to the list.
  mutable std::vector<std::string> paths_;
};

}  // namespace

std::vector<std::string> template_paths(const SidecarRenderHints& settings, const AssetResolver& resolver) {
  // Loading itself tells which paths it tries.
  PathRecorder recorder(resolver);
  // The loaded templates are thrown away; only the recorded paths are kept. Since each template
  // stops at its first readable path, the later fallbacks of that template do not appear in the
  // list.
  Templates::load_with_resolver(settings, recorder);
  return recorder.take();
}

std::string read_template(const AssetResolver& resolver, std::string_view configured_path,
                          std::string_view default_path, std::string_view builtin) {
  return read_first_readable(resolver, {configured_path, default_path}, builtin);
}

Templates Templates::load_with_resolver(const SidecarRenderHints& settings, const AssetResolver& resolver) {
  // A fresh record with default paths applied supplies each template's fallback path, whatever
  // `settings` holds.
  SidecarRenderHints defaults;
  set_default_asset_paths(defaults);
  Templates templates;
  templates.base =
      read_template(resolver, settings.template_base, defaults.template_base, kBuiltinBaseTemplate);
  templates.layout =
      read_template(resolver, settings.template_layout, defaults.template_layout, kBuiltinLayoutTemplate);
  templates.header =
      read_template(resolver, settings.template_header, defaults.template_header, kBuiltinHeaderTemplate);
  templates.cover =
      read_template(resolver, settings.template_cover, defaults.template_cover, kBuiltinCoverTemplate);
  templates.section =
      read_template(resolver, settings.template_section, defaults.template_section, kBuiltinSectionTemplate);
  templates.paragraph = read_template(resolver, settings.template_paragraph, defaults.template_paragraph,
                                      kBuiltinParagraphTemplate);
  templates.list =
      read_template(resolver, settings.template_list, defaults.template_list, kBuiltinListTemplate);
  templates.figure =
      read_template(resolver, settings.template_figure, defaults.template_figure, kBuiltinFigureTemplate);
  // Projects written with a hyphenated file name are found too.
  templates.code_block = read_first_readable(
      resolver, {settings.template_code_block, defaults.template_code_block, kHyphenatedCodeBlockPath},
      kBuiltinCodeBlockTemplate);
  templates.admonition = read_template(resolver, settings.template_admonition, defaults.template_admonition,
                                       kBuiltinAdmonitionTemplate);
  templates.table =
      read_template(resolver, settings.template_table, defaults.template_table, kBuiltinTableTemplate);
  return templates;
}

}  // namespace scriblon::render
