/*
 * Declares one value struct per subcommand, gathered into the Command variant that
 * parse_command_line returns and run_command visits.
 */
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace scriblon::cli {

// The values of each subcommand exactly as typed; absent options stay empty.

struct ParseCommand {
  std::string input;
  // Unlike in the build commands, the output path here is a plain string, which run_parse hands
  // straight to write_output_file.
  std::string o;
};

struct BuildCommand {
  std::string input;
  std::optional<std::string> sidecar;
  std::optional<std::string> o;
  std::string profile;
  std::optional<std::string> base_json;
  std::optional<std::string> final_json;
  bool no_strict = false;
};

struct BuildPdfCommand {
  std::string input;
  std::optional<std::string> sidecar;
  std::optional<std::string> o;
  std::optional<std::string> base_json;
  std::optional<std::string> final_json;
  bool no_strict = false;
};

struct InitCommand {
  std::string path;
  bool force = false;
};

using Command = std::variant<ParseCommand, BuildCommand, BuildPdfCommand, InitCommand>;

}  // namespace scriblon::cli
