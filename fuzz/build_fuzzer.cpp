// A whole build of a fuzzed TEXT source and a fuzzed SIDECAR file (the input
// holds both, split at its first NUL byte): parse, lenient merge, both AST
// JSON forms, then both page profiles over the sample project's templates,
// style sheets and images, the print page with its polish pass. Every page
// must be whole UTF-8, as all of its ingredients are.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "ast/json_writer.h"
#include "cli/print_polish.h"
#include "cli/sample/init_sample.h"
#include "inject/merge.h"
#include "parser/parse_text.h"
#include "render/in_memory_asset_resolver.h"
#include "render/render_html.h"
#include "support/unicode.h"

namespace {

using scriblon::render::RenderProfile;
using scriblon::render::testing::InMemoryAssetResolver;

constexpr std::string_view kSidecarPath = "SIDECAR/sidecar.yaml";

void add_sample_files(const scriblon::cli::EmbeddedDir& dir, InMemoryAssetResolver& files) {
  for (const auto& entry : dir.entries) {
    if (const auto* file = std::get_if<scriblon::cli::EmbeddedFile>(&entry)) {
      if (file->path != kSidecarPath) files.add(std::string(file->path), std::string(file->contents));
    } else {
      add_sample_files(std::get<scriblon::cli::EmbeddedDir>(entry), files);
    }
  }
}

// Files are served from memory: a fuzzed SIDECAR file may name any path, and
// reading /dev/zero or the like would only measure the machine.
InMemoryAssetResolver project_files(std::string_view sidecar, bool has_sidecar) {
  InMemoryAssetResolver files;
  add_sample_files(scriblon::cli::init_sample(), files);
  if (has_sidecar) files.add(std::string(kSidecarPath), std::string(sidecar));
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const bool has_sidecar = split != std::string_view::npos;
  const std::string_view text = input.substr(0, split);
  const std::string_view sidecar = has_sidecar ? input.substr(split + 1) : std::string_view();
  if (!scriblon::support::is_valid_utf8(text) || !scriblon::support::is_valid_utf8(sidecar)) return -1;

  const auto base = scriblon::parser::parse_text(text);
  if (!base) return 0;
  (void)scriblon::ast::serialize(*base);
  std::ostringstream warnings;
  auto final_document =
      has_sidecar ? scriblon::inject::merge_basic_ast_and_sidecar_yaml(*base, sidecar, false, warnings)
                  : scriblon::support::Result<scriblon::ast::Document>(*base);
  if (!final_document) return 0;
  (void)scriblon::ast::serialize(*final_document);

  for (const RenderProfile profile : {RenderProfile::Screen, RenderProfile::Pdf}) {
    const InMemoryAssetResolver files = project_files(sidecar, has_sidecar);
    auto page = scriblon::render::render_html_with_resolver_profile(
        *final_document, files, profile, scriblon::render::FillBudget::for_input(input.size()));
    if (!page) continue;
    if (profile == RenderProfile::Pdf) *page = scriblon::cli::polish_pdf_ready_html(std::move(*page));
    if (!scriblon::support::is_valid_utf8(*page)) std::abort();
  }
  return 0;
}
