/*
 * Entry points that render a document to an HTML page. Each one wraps its resolver in
 * BudgetWideningResolver, so every file read for the settings, the templates and page assembly
 * adds its size to the call's budget before render_html_from_templates fills templates. Settings
 * come from the sidecar file, or from defaults when it cannot be read. The fallback entry points
 * skip the settings file and use the built-in templates. render_inputs lists the files a render
 * may read and reads through the plain resolver, so it widens no budget.
 */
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

// Reads through another resolver and widens the fill budget by every file it
// reads: templates, style sheets and images may rightly make a larger page.
class BudgetWideningResolver final : public AssetResolver {
 public:
  // Only references are held, so the wrapped resolver and the budget must outlive this object; the
  // callers keep all three as locals of one call.
  BudgetWideningResolver(const AssetResolver& files, FillBudget& budget) : files_(files), budget_(budget) {}

  AssetRead read_bytes(std::string_view path) const override { return counted(files_.read_bytes(path)); }
  AssetRead read_text(std::string_view path) const override { return counted(files_.read_text(path)); }

 private:
  // Only a read that succeeds widens the budget; a failed read adds nothing.
  AssetRead counted(AssetRead read) const {
    if (read) budget_.add_read(read->size());
    return read;
  }

  const AssetResolver& files_;
  FillBudget& budget_;
};

// The parser applies the default asset paths itself, but only this fallback branch sets the print
// style sheet. A parsed file without a css print key therefore has no print style sheet.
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

support::Result<std::string> render_html_with_resolver_profile(const ast::Document& document,
                                                               const AssetResolver& resolver,
                                                               RenderProfile profile, FillBudget budget) {
  // The budget is a by-value copy, so widening affects only this render. Reading the settings
  // through the wrapper counts the settings file too.
  const BudgetWideningResolver reading(resolver, budget);
  const SidecarRenderHints settings = read_render_settings(reading);
  const Templates templates = Templates::load_with_resolver(settings, reading);
  return render_html_from_templates(document, templates, settings, reading, profile, budget);
}

std::vector<RenderInput> render_inputs(const AssetResolver& resolver) {
  // The settings file is listed first, whether it can be read or not.
  std::vector<RenderInput> inputs = {{"the settings file", std::string(kSidecarPath)}};
  // Reads through the plain resolver: listing inputs uses no budget.
  const SidecarRenderHints settings = read_render_settings(resolver);
  const auto add = [&inputs](std::string_view what, std::vector<std::string> paths) {
    for (std::string& path : paths) {
      // Empty paths are settings that name no file and are left out.
      if (!path.empty()) inputs.push_back({what, std::move(path)});
    }
  };
  add("a template", template_paths(settings, resolver));
  add("a style sheet", style_sheet_paths(settings));
  add("an image", image_paths(settings));
  return inputs;
}

support::Result<std::string> render_html_profile(const ast::Document& document, RenderProfile profile,
                                                 FillBudget budget) {
  // The temporary resolver lives until the end of the full expression, which covers the whole
  // render.
  return render_html_with_resolver_profile(document, FsAssetResolver(), profile, budget);
}

support::Result<std::string> render_html(const ast::Document& document, FillBudget budget) {
  return render_html_profile(document, RenderProfile::Screen, budget);
}

support::Result<std::string> render_html_embedded_profile(const ast::Document& document,
                                                          std::string_view root, RenderProfile profile,
                                                          FillBudget budget) {
  return render_html_with_resolver_profile(document, RootedAssetResolver(std::string(root)), profile, budget);
}

support::Result<std::string> render_html_embedded(const ast::Document& document, std::string_view root,
                                                  FillBudget budget) {
  return render_html_embedded_profile(document, root, RenderProfile::Screen, budget);
}

support::Result<std::string> render_html_fallback(const ast::Document& document, FillBudget budget) {
  return render_html_fallback_embedded(document, FsAssetResolver(), budget);
}

support::Result<std::string> render_html_fallback_embedded(const ast::Document& document,
                                                           const AssetResolver& resolver, FillBudget budget) {
  const BudgetWideningResolver reading(resolver, budget);
  // Default-constructed settings: unlike read_render_settings, set_default_asset_paths is not
  // applied, so no settings-named files are looked for.
  return render_html_from_templates(document, builtin_templates(), SidecarRenderHints{}, reading,
                                    RenderProfile::Screen, budget);
}

}  // namespace scriblon::render
