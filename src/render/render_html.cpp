#include "render/render_html.h"

#include "render/asset_resolver.h"
#include "render/builtin_templates.h"
#include "render/page_assembly.h"
#include "render/sidecar_render_hints.h"
#include "render/templates.h"

namespace scriblon::render {

namespace {

constexpr std::string_view kSidecarPath = "SIDECAR/sidecar.yaml";
constexpr std::string_view kDefaultPrintCssPath = "SIDECAR/css/print.css";

SidecarRenderHints read_render_settings(const AssetResolver& resolver) {
  if (const auto text = resolver.read_text(kSidecarPath)) {
    return parse_sidecar_render_hints(*text);
  }
  // Without a readable SIDECAR file the project's files are still found at
  // their default places, the print style sheet included.
  SidecarRenderHints settings;
  set_default_asset_paths(settings);
  settings.css_print = kDefaultPrintCssPath;
  return settings;
}

}  // namespace

std::string render_html_with_resolver_profile(const ast::Document& document,
                                              const AssetResolver& resolver,
                                              RenderProfile profile) {
  const SidecarRenderHints settings = read_render_settings(resolver);
  const Templates templates = Templates::load_with_resolver(settings, resolver);
  return render_html_from_templates(document, templates, settings, resolver, profile);
}

std::string render_html_profile(const ast::Document& document, RenderProfile profile) {
  return render_html_with_resolver_profile(document, FsAssetResolver(), profile);
}

std::string render_html(const ast::Document& document) {
  return render_html_profile(document, RenderProfile::Screen);
}

std::string render_html_embedded_profile(const ast::Document& document, std::string_view root,
                                         RenderProfile profile) {
  return render_html_with_resolver_profile(document, RootedAssetResolver(std::string(root)),
                                           profile);
}

std::string render_html_embedded(const ast::Document& document, std::string_view root) {
  return render_html_embedded_profile(document, root, RenderProfile::Screen);
}

std::string render_html_fallback(const ast::Document& document) {
  return render_html_fallback_embedded(document, FsAssetResolver());
}

std::string render_html_fallback_embedded(const ast::Document& document,
                                          const AssetResolver& resolver) {
  return render_html_from_templates(document, builtin_templates(), SidecarRenderHints{},
                                    resolver, RenderProfile::Screen);
}

}  // namespace scriblon::render
