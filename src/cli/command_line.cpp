/*
 * Turns the program's arguments into one command value with CLI11. The parse, build, build-pdf,
 * init and help subcommands sit on one app that shares a HelpFormatter, and build and build-pdf
 * get the same arguments through add_build_arguments. Arguments are checked for UTF-8 first. Parse
 * errors and requests for help or version become an EarlyExit status. Otherwise the struct of the
 * subcommand that parsed is returned, with any option left out set to none.
 */
#include "cli/command_line.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/help_formatter.h"
#include "support/unicode.h"

namespace scriblon::cli {
namespace {

constexpr const char* kProgramName = "scriblon-cli";
constexpr const char* kVersionLine = "scriblon-cli 2026.7.18-9";
// Returned for every usage failure: no arguments, an argument that is not UTF-8, or a parse error
// whose own exit status is not zero.
constexpr int kUsageErrorStatus = 2;

constexpr const char* kBuildLongAbout =
    "Build HTML from TEXT input, optionally via SIDECAR injection\n\n"
    "Two usage styles: 1) File mode: scriblon-cli build input.scb --sidecar SIDECAR/sidecar.yaml -o out.html\n\n"
    "2) Project directory mode: scriblon-cli build ./MyProject\n\n"
    "In project mode the CLI expects: input.scb SIDECAR/sidecar.yaml (optional)\n\n"
    "And writes: <project_name>.base_ast.json <project_name>.final_ast.json <project_name>.html";

constexpr const char* kBuildPdfLongAbout =
    "Build PDF-ready print HTML from a Scriblon project\n\n"
    "This does not invoke Chromium yet. It writes PDF-ready HTML with the pdf/print profile.";

// Raw values of the arguments that `build` and `build-pdf` share.
struct BuildArguments {
  std::string input;
  std::string sidecar;
  std::string o;
  std::string base_json;
  std::string final_json;
  bool no_strict = false;
  // Set by add_build_arguments so that given() can tell an option left out from one given with an
  // empty value.
  CLI::Option* sidecar_option = nullptr;
  CLI::Option* o_option = nullptr;
  CLI::Option* base_json_option = nullptr;
  CLI::Option* final_json_option = nullptr;
};

// Goes by how often the option was seen, not by its value: "--o ''" gives an empty string, while
// no -o at all gives none. The option must not be null.
std::optional<std::string> given(const CLI::Option* option, const std::string& value) {
  if (option->count() == 0) return std::nullopt;
  return value;
}

CLI::Option* add_positional(CLI::App& command, const char* value_name, std::string& value, const char* help) {
  // Required, with an empty type name so that the help shows no value placeholder after it.
  return command.add_option(value_name, value, help)->required()->type_name("");
}

CLI::Option* add_value_option(CLI::App& command, const char* forms, const char* value_name,
                              std::string& value, const char* help) {
  // Not required; value_name is the placeholder the help shows, such as "O" for -o.
  return command.add_option(forms, value, help)->type_name(value_name);
}

// The arguments of `build` (with `profile`) or `build-pdf` (`profile` null),
// in the order their help lists them.
void add_build_arguments(CLI::App& command, BuildArguments& arguments, const char* output_help,
                         std::string* profile) {
  add_positional(command, "INPUT", arguments.input, "Input TEXT file or project directory");
  arguments.sidecar_option =
      add_value_option(command, "--sidecar", "SIDECAR", arguments.sidecar, "Optional SIDECAR YAML file");
  arguments.o_option = add_value_option(command, "-o,--o", "O", arguments.o, output_help);
  // Only build passes a profile target, and it defaults to "screen" when --profile is absent.
  if (profile != nullptr) {
    add_value_option(command, "--profile", "PROFILE", *profile, "Render profile: screen/html or pdf/print")
        ->default_val("screen");
  }
  arguments.base_json_option = add_value_option(command, "--base-json", "BASE_JSON", arguments.base_json,
                                                "Optional BASE AST JSON output path");
  arguments.final_json_option = add_value_option(command, "--final-json", "FINAL_JSON", arguments.final_json,
                                                 "Optional FINAL AST JSON output path");
  // Flags take no value: "--no-strict=false" is refused, not read as false.
  command.add_flag("--no-strict", arguments.no_strict, "Disable strict SIDECAR merge checks")
      ->disable_flag_override();
}

// The library keeps values as bytes; refuse what is not UTF-8 the way it
// refuses other arguments.
bool arguments_are_utf8(int argc, const char* const* argv) {
  // Starts at 1 to skip the program name, so the reported number is the argument's position after
  // it.
  for (int i = 1; i < argc; ++i) {
    if (!support::is_valid_utf8(argv[i])) {
      std::cerr << "Argument " << i << " is not valid UTF-8\nRun with -h or --help for more information.\n";
      return false;
    }
  }
  return true;
}

}  // namespace

std::variant<Command, EarlyExit> parse_command_line(int argc, const char* const* argv) {
  CLI::App app{"Scriblon command line interface", kProgramName};
  auto formatter = std::make_shared<HelpFormatter>();
  app.formatter(formatter);
  // Subcommands copy the help flags when they are made, so set them first.
  app.set_help_flag("-h", "Print the short help");
  app.set_help_all_flag("--help", "Print the full help");
  app.set_version_flag("-V,--version", kVersionLine, "Print the version");
  // One subcommand must be given, so when parse, build, build-pdf and init did not parse, help
  // did.
  app.require_subcommand(1);

  ParseCommand parse_values;
  CLI::App& parse = *app.add_subcommand("parse", "Parse TEXT input into BASE AST JSON");
  add_positional(parse, "INPUT", parse_values.input, "Input TEXT file");
  add_value_option(parse, "-o,--o", "O", parse_values.o, "Output JSON file")->required();

  BuildArguments build_values;
  std::string profile;
  CLI::App& build =
      *app.add_subcommand("build", "Build HTML from TEXT input, optionally via SIDECAR injection");
  // The formatter keeps this text per subcommand and shows it in that subcommand's help.
  formatter->set_long_about(&build, kBuildLongAbout);
  add_build_arguments(build, build_values, "Output HTML file", &profile);

  BuildArguments build_pdf_values;
  CLI::App& build_pdf =
      *app.add_subcommand("build-pdf", "Build PDF-ready print HTML from a Scriblon project");
  formatter->set_long_about(&build_pdf, kBuildPdfLongAbout);
  add_build_arguments(build_pdf, build_pdf_values, "Output print HTML file", nullptr);

  InitCommand init_values;
  CLI::App& init = *app.add_subcommand("init", "Create a new sample Scriblon project from embedded assets");
  add_positional(init, "PATH", init_values.path, "Target directory to create");
  init.add_flag("--force", init_values.force, "Overwrite existing files if needed")->disable_flag_override();

  std::string help_topic;
  CLI::App& help = *app.add_subcommand("help", "Print the help of the program or of the given subcommand");
  // Limits the name to the subcommands, so the lookup below never asks for an unknown one. When
  // the name is left out, the topic stays empty and means the whole program.
  help.add_option("COMMAND", help_topic, "Subcommand whose help to print")
      ->type_name("")
      ->check(CLI::IsMember({"parse", "build", "build-pdf", "init", "help"}));

  // With no arguments at all, the program's help goes to standard error as a usage failure rather
  // than through the parser.
  if (argc <= 1) {
    std::cerr << app.help();
    return EarlyExit{kUsageErrorStatus};
  }
  // Checked before parsing, so a non-UTF-8 argument never reaches the library.
  if (!arguments_are_utf8(argc, argv)) return EarlyExit{kUsageErrorStatus};
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The library prints the help, the version or the error. A request for help or version comes
    // back as 0, and any other status, such as an unknown option's, becomes 2.
    const int status = app.exit(error, std::cout, std::cerr);
    return EarlyExit{status == 0 ? 0 : kUsageErrorStatus};
  }

  if (parse.parsed()) return parse_values;
  if (build.parsed()) {
    // The profile is passed as typed, "screen" by default, unlike the optional paths.
    return BuildCommand{build_values.input,
                        given(build_values.sidecar_option, build_values.sidecar),
                        given(build_values.o_option, build_values.o),
                        profile,
                        given(build_values.base_json_option, build_values.base_json),
                        given(build_values.final_json_option, build_values.final_json),
                        build_values.no_strict};
  }
  if (build_pdf.parsed()) {
    return BuildPdfCommand{build_pdf_values.input,
                           given(build_pdf_values.sidecar_option, build_pdf_values.sidecar),
                           given(build_pdf_values.o_option, build_pdf_values.o),
                           given(build_pdf_values.base_json_option, build_pdf_values.base_json),
                           given(build_pdf_values.final_json_option, build_pdf_values.final_json),
                           build_pdf_values.no_strict};
  }
  if (init.parsed()) return init_values;

  // `help`, alone or with a subcommand name.
  const CLI::App* topic = help_topic.empty() ? &app : app.get_subcommand(help_topic);
  // Names the usage line after the topic, such as "scriblon-cli build" for `help build`.
  const std::string usage_name =
      topic == &app ? std::string(kProgramName) : std::string(kProgramName) + " " + help_topic;
  // Always the full help, as --help prints it, on standard output with status 0.
  std::cout << formatter->make_help(topic, usage_name, CLI::AppFormatMode::All);
  return EarlyExit{0};
}

}  // namespace scriblon::cli
