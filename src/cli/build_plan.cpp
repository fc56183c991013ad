#include "cli/build_plan.h"

#include <sys/stat.h>

#include <cerrno>
#include <expected>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "cli/creation_place.h"
#include "cli/os_error.h"
#include "render/asset_resolver.h"
#include "render/render_html.h"
#include "support/unicode.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

// A failed question counts as no.
bool something_exists_at(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

bool is_a_directory(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// The parent of an absolute path; none for the root itself (unlike
// parent_path, which returns the root again).
std::optional<fs::path> parent_of(const fs::path& path) {
  if (!path.has_relative_path()) return std::nullopt;
  return path.parent_path();
}

std::optional<fs::path> optional_path(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return fs::path(*text);
}

support::Result<BuildPlan> make_project_plan(const std::string& input,
                                             const std::optional<std::string>& sidecar,
                                             const std::optional<std::string>& o,
                                             const std::optional<std::string>& base_json,
                                             const std::optional<std::string>& final_json, bool strict) {
  if (sidecar) {
    return support::fail(
        "--sidecar is not allowed in project mode; use the project's SIDECAR/sidecar.yaml instead.");
  }
  std::error_code error;
  const fs::path root = fs::canonical(input, error);
  if (error) return std::unexpected(os_error("failed to canonicalize project directory: " + input, error));
  const std::optional<std::string> name = directory_name(root);
  if (!name) return support::fail("invalid project directory name");

  BuildPlan plan;
  plan.input = root / "input.scb";
  if (!something_exists_at(plan.input)) {
    return support::fail("project mode expects input.scb in directory: " + root.string());
  }
  if (fs::path project_sidecar = root / "SIDECAR" / "sidecar.yaml"; something_exists_at(project_sidecar)) {
    plan.sidecar = std::move(project_sidecar);
  }
  plan.output = o ? fs::path(*o) : root / (*name + ".html");
  plan.base_json = base_json ? fs::path(*base_json) : root / (*name + ".base_ast.json");
  plan.final_json = final_json ? fs::path(*final_json) : root / (*name + ".final_ast.json");
  plan.work_dir = root;
  plan.strict = strict;
  plan.project_mode = true;
  plan.output_typed = o.has_value();
  plan.base_json_typed = base_json.has_value();
  plan.final_json_typed = final_json.has_value();
  return plan;
}

support::Result<BuildPlan> make_file_plan(const std::string& input, const std::optional<std::string>& sidecar,
                                          const std::optional<std::string>& o,
                                          const std::optional<std::string>& base_json,
                                          const std::optional<std::string>& final_json, bool strict) {
  if (!something_exists_at(input)) return support::fail("input file does not exist: " + input);
  BuildPlan plan;
  std::error_code error;
  plan.input = fs::canonical(input, error);
  if (error) return std::unexpected(os_error("failed to canonicalize input file: " + input, error));
  if (!o) return support::fail("-o/--o is required in file mode");

  const std::optional<fs::path> input_dir = parent_of(plan.input);
  plan.work_dir = input_dir ? *input_dir : fs::path(".");
  if (sidecar) {
    fs::path canonical_sidecar = fs::canonical(*sidecar, error);
    if (error) return std::unexpected(os_error("failed to canonicalize SIDECAR file: " + *sidecar, error));
    // SIDECAR/sidecar.yaml of a project: its paths are relative to the project root.
    if (const std::optional<fs::path> parent = parent_of(canonical_sidecar)) {
      if (const std::optional<fs::path> grandparent = parent_of(*parent)) plan.work_dir = *grandparent;
    }
    plan.sidecar = std::move(canonical_sidecar);
  }
  plan.output = *o;
  plan.base_json = optional_path(base_json);
  plan.final_json = optional_path(final_json);
  plan.strict = strict;
  return plan;
}

// Compares the files themselves; false when either does not exist.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ignored;
  return fs::equivalent(a, b, ignored);
}

// The file that an output's bytes go to, or that a path the build reads
// leads to: the regular file that is there, or, when nothing is there yet,
// the place where writing creates one: its folder and name, or, when that
// cannot be told, its path with the folders that exist resolved (a missing
// folder on the way, say). None for a device, pipe or directory, which may
// take several outputs, and for a loop of links.
using FileId = std::pair<dev_t, ino_t>;
using NameInFolder = std::tuple<dev_t, ino_t, std::string>;
using OutputFile = std::variant<FileId, NameInFolder, fs::path>;

// The regular file of `status`; none for anything else.
std::optional<OutputFile> existing_file(const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return std::nullopt;
  return FileId{status.st_dev, status.st_ino};
}

// Where writing makes the file at `path`, which leads to nothing yet.
std::optional<OutputFile> new_file(const fs::path& path) {
  const std::expected<CreationPlace, int> place = creation_place(path.string());
  struct stat folder {};
  if (place && !place->present && ::fstat(place->folder.get(), &folder) == 0) {
    return NameInFolder{folder.st_dev, folder.st_ino, place->name};
  }
  if (!place && place.error() == ELOOP) return std::nullopt;
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) return std::nullopt;
  return resolved;
}

std::optional<OutputFile> output_file(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return existing_file(status);
  return new_file(path);
}

// An output and how a message names it: the option that gave it, or what it
// is when the project chose its name.
struct NamedOutput {
  std::string name;
  fs::path path;
  std::optional<OutputFile> file;
};

std::vector<NamedOutput> named_outputs(const BuildPlan& plan) {
  const std::pair<std::string, std::optional<fs::path>> outputs[] = {
      {plan.output_typed ? "-o/--o" : "the page", plan.output},
      {plan.base_json_typed ? "--base-json" : "the BASE AST JSON", plan.base_json},
      {plan.final_json_typed ? "--final-json" : "the FINAL AST JSON", plan.final_json}};
  std::vector<NamedOutput> named;
  for (const auto& [name, path] : outputs) {
    if (path) named.push_back({name, *path, output_file(*path)});
  }
  return named;
}

// The refusal of `output`, which is a file the build reads: `what` it is.
support::Result<void> would_overwrite(const NamedOutput& output, std::string_view what) {
  return support::fail(output.name + " would overwrite " + std::string(what) + ": " + output.path.string());
}

}  // namespace

support::Result<void> refuse_clashing_outputs(const BuildPlan& plan) {
  const std::vector<NamedOutput> outputs = named_outputs(plan);
  for (auto output = outputs.begin(); output != outputs.end(); ++output) {
    // Outputs are written after the source is read, and the SIDECAR file is
    // read after the BASE AST is written: either would lose the user's file.
    if (same_file(output->path, plan.input)) return would_overwrite(*output, "the input file");
    if (plan.sidecar && same_file(output->path, *plan.sidecar)) {
      return would_overwrite(*output, "the SIDECAR file");
    }
    // The later write would replace the earlier one's content.
    for (auto earlier = outputs.begin(); earlier != output; ++earlier) {
      if (output->file && earlier->file == output->file) {
        return support::fail(earlier->name + " and " + output->name +
                             " are the same file: " + output->path.string());
      }
    }
  }
  return {};
}

support::Result<void> refuse_outputs_over_page_files(const BuildPlan& plan,
                                                     const std::vector<std::string>& injected_images) {
  std::vector<render::RenderInput> reads =
      render::render_inputs(render::RootedAssetResolver(plan.work_dir.string()));
  for (const std::string& image : injected_images) reads.push_back({"an image", image});
  const std::vector<NamedOutput> outputs = named_outputs(plan);
  // A read path where nothing is, not even a link, would be made at its own
  // name: only an output of that name can be there, which spares the search
  // for the many that lead nowhere.
  std::set<std::string> new_output_names;
  for (const NamedOutput& output : outputs) {
    if (!output.file) continue;
    if (const auto* place = std::get_if<NameInFolder>(&*output.file))
      new_output_names.insert(std::get<2>(*place));
    if (const auto* path = std::get_if<fs::path>(&*output.file))
      new_output_names.insert(path->filename().string());
  }
  // Relative paths from the work directory; a file that is not there yet
  // counts by where it would be made.
  std::vector<std::pair<std::string_view, OutputFile>> read_files;
  for (const render::RenderInput& read : reads) {
    const fs::path path = plan.work_dir / read.path;
    struct stat status {};
    std::optional<OutputFile> file;
    if (::stat(path.c_str(), &status) == 0) {
      file = existing_file(status);
    } else if (::lstat(path.c_str(), &status) == 0 || errno != ENOENT ||
               new_output_names.contains(path.filename().string())) {
      file = new_file(path);
    }
    if (file) read_files.emplace_back(read.what, std::move(*file));
  }
  for (const NamedOutput& output : outputs) {
    for (const auto& [what, file] : read_files) {
      if (output.file == file) return would_overwrite(output, what);
    }
  }
  return {};
}

std::optional<std::string> directory_name(const std::filesystem::path& directory) {
  std::string name = directory.filename().string();
  if (name.empty() || !support::is_valid_utf8(name)) return std::nullopt;
  return name;
}

support::Result<BuildPlan> make_build_plan(const std::string& input,
                                           const std::optional<std::string>& sidecar,
                                           const std::optional<std::string>& o,
                                           const std::optional<std::string>& base_json,
                                           const std::optional<std::string>& final_json, bool strict) {
  if (is_a_directory(input)) return make_project_plan(input, sidecar, o, base_json, final_json, strict);
  return make_file_plan(input, sidecar, o, base_json, final_json, strict);
}

}  // namespace scriblon::cli
