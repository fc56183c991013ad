#include "cli/build_command.h"

#include <optional>
#include <string>
#include <vector>

#include "ast/json_writer.h"
#include "cli/build_plan.h"
#include "cli/output_file.h"
#include "cli/print_polish.h"
#include "cli/with_current_dir.h"
#include "inject/figure_sources.h"
#include "inject/merge.h"
#include "parser/parse_text.h"
#include "render/fill_budget.h"
#include "render/render_html.h"
#include "render/render_profile.h"
#include "support/file_io.h"
#include "support/unicode.h"

namespace scriblon::cli {
namespace {

using support::Result;

Result<void> write_json(const std::optional<std::filesystem::path>& path, const ast::Document& document,
                        const char* what) {
  if (!path) return {};
  if (Result<void> written = write_output_file(*path, ast::serialize(document)); !written) {
    return std::unexpected(
        written.error().context(std::string("failed to write ") + what + ": " + path->string()));
  }
  return {};
}

// A project's own files must be regular files, so that none can stall the
// build; paths named on the command line are read as given, a pipe too.
Result<std::string> read_plan_file(const BuildPlan& plan, const std::filesystem::path& path) {
  return plan.project_mode ? support::read_file_text(path.string())
                           : support::read_named_input_text(path.string());
}

// The FINAL tree and the bytes of source and SIDECAR text it was built from.
struct FinalDocument {
  ast::Document document;
  std::size_t bytes_read = 0;
};

// The SIDECAR file's entries and its size, or why they cannot be had: the
// reading of the file, or of its lists.
struct SidecarEntries {
  Result<inject::SidecarRoot> entries;
  std::size_t bytes = 0;
};

SidecarEntries read_sidecar(const BuildPlan& plan) {
  const Result<std::string> text = read_plan_file(plan, *plan.sidecar);
  if (!text) {
    return {std::unexpected(text.error().context("failed to read SIDECAR file: " + plan.sidecar->string()))};
  }
  return {inject::read_sidecar_entries(*text), text->size()};
}

// Reads and parses the source, writes the BASE AST and merges. The source
// text and the BASE tree are dropped on return, before the page is rendered.
Result<FinalDocument> make_final_document(const BuildPlan& plan) {
  Result<ast::Document> base;
  std::size_t source_bytes = 0;
  {
    Result<std::string> source = read_plan_file(plan, plan.input);
    if (!source) {
      return std::unexpected(source.error().context("failed to read input file: " + plan.input.string()));
    }
    source_bytes = source->size();
    base = parser::parse_text(*source);
  }
  if (!base) return std::unexpected(std::move(base.error()));
  // Read before anything is written, so that the images its figures name are
  // known; a failure is reported by the merge step, as if read there.
  std::optional<SidecarEntries> sidecar;
  if (plan.sidecar) sidecar = read_sidecar(plan);
  const std::vector<std::string> injected_images = sidecar && sidecar->entries
                                                       ? inject::injected_figure_sources(*sidecar->entries)
                                                       : std::vector<std::string>();
  if (Result<void> refused = refuse_outputs_over_page_files(plan, injected_images); !refused) {
    return std::unexpected(std::move(refused.error()));
  }
  if (Result<void> written = write_json(plan.base_json, *base, "BASE AST JSON"); !written) {
    return std::unexpected(std::move(written.error()));
  }
  return with_current_dir(plan.work_dir, [&]() -> Result<FinalDocument> {
    // Without a SIDECAR file the FINAL tree is the BASE tree, which nothing reads afterwards.
    if (!sidecar) return FinalDocument{std::move(*base), source_bytes};
    if (!sidecar->entries) return std::unexpected(sidecar->entries.error());
    Result<ast::Document> merged = inject::merge_sidecar_entries(*base, *sidecar->entries, plan.strict);
    if (!merged) return std::unexpected(std::move(merged.error()));
    return FinalDocument{std::move(*merged), source_bytes + sidecar->bytes};
  });
}

// Each output is written as soon as it is known, in the caller's directory.
Result<void> run_pipeline(const BuildPlan& plan, render::RenderProfile profile, bool polish) {
  Result<FinalDocument> final_document = make_final_document(plan);
  if (!final_document) return std::unexpected(std::move(final_document.error()));
  const ast::Document& document = final_document->document;
  if (Result<void> written = write_json(plan.final_json, document, "FINAL AST JSON"); !written) {
    return written;
  }

  Result<std::string> page = with_current_dir(plan.work_dir, [&]() -> Result<std::string> {
    return render::render_html_profile(document, profile,
                                       render::FillBudget::for_input(final_document->bytes_read));
  });
  if (!page) return std::unexpected(std::move(page.error()));
  if (polish) *page = polish_pdf_ready_html(std::move(*page));

  if (Result<void> written = write_output_file(plan.output, *page); !written) {
    return std::unexpected(
        written.error().context("failed to write output HTML file: " + plan.output.string()));
  }
  return {};
}

// The profile text exactly as typed, untrimmed: "pdf" or "print" in any case.
bool asks_for_polish(std::string_view profile_text) {
  const std::string lowered = support::ascii_lower(profile_text);
  return lowered == "pdf" || lowered == "print";
}

}  // namespace

Result<void> run_build(const BuildCommand& command) {
  Result<BuildPlan> plan = make_build_plan(command.input, command.sidecar, command.o, command.base_json,
                                           command.final_json, !command.no_strict);
  if (!plan) return std::unexpected(std::move(plan.error()));
  if (Result<void> refused = refuse_clashing_outputs(*plan); !refused) return refused;
  const std::optional<render::RenderProfile> profile = render::parse_render_profile(command.profile);
  if (!profile) {
    return support::fail("unknown render profile: " + command.profile + " (use screen/html or pdf/print)");
  }
  return run_pipeline(*plan, *profile, asks_for_polish(command.profile));
}

Result<void> build_with_profile(const BuildPdfCommand& command) {
  Result<BuildPlan> plan = make_build_plan(command.input, command.sidecar, command.o, command.base_json,
                                           command.final_json, !command.no_strict);
  if (!plan) return std::unexpected(std::move(plan.error()));
  if (!command.o) {
    const std::optional<std::string> name = directory_name(plan->work_dir);
    if (!name) return support::fail("invalid project directory name");
    plan->output = plan->work_dir / (*name + ".print.html");
  }
  if (Result<void> refused = refuse_clashing_outputs(*plan); !refused) return refused;
  return run_pipeline(*plan, render::RenderProfile::Pdf, true);
}

}  // namespace scriblon::cli
