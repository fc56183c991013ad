#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/error_chain.h"

namespace scriblon::cli {

// What one build reads and writes. `input` and `sidecar` are canonical;
// output paths given on the command line stay as typed.
struct BuildPlan {
  std::filesystem::path input;
  std::optional<std::filesystem::path> sidecar;
  std::filesystem::path output;
  std::optional<std::filesystem::path> base_json;
  std::optional<std::filesystem::path> final_json;
  // Current while merging and rendering, so that paths below SIDECAR/ resolve.
  std::filesystem::path work_dir;
  bool strict = true;
  // The input and SIDECAR file are the project's own, not named on the
  // command line.
  bool project_mode = false;
  // Which outputs the command line named; a project names the others itself.
  bool output_typed = true;
  bool base_json_typed = true;
  bool final_json_typed = true;
};

// A directory input selects project mode, anything else file mode. Makes
// nothing and writes nothing.
support::Result<BuildPlan> make_build_plan(const std::string& input,
                                           const std::optional<std::string>& sidecar,
                                           const std::optional<std::string>& o,
                                           const std::optional<std::string>& base_json,
                                           const std::optional<std::string>& final_json, bool strict);

// Fails when an output of `plan` is its TEXT input, its SIDECAR file or
// another of its outputs: the same file, whatever the spelling or the links
// that lead to it. Writes nothing.
support::Result<void> refuse_clashing_outputs(const BuildPlan& plan);

// Fails when an output of `plan` is a file that rendering the page reads: the
// settings file in the work directory, each template, style sheet and image
// that the settings name or that is looked for by default, and each of
// `injected_images` (paths as the SIDECAR file's figures give them). Regular
// files are compared as files, and a file that does not exist yet by the
// place where writing would make it. Writes nothing.
support::Result<void> refuse_outputs_over_page_files(const BuildPlan& plan,
                                                     const std::vector<std::string>& injected_images);

// The final component of `directory` when it has one that is valid UTF-8.
std::optional<std::string> directory_name(const std::filesystem::path& directory);

}  // namespace scriblon::cli
