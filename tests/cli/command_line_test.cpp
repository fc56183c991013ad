/*
 * End-to-end checks of how scriblon-cli reads its command line: each test starts the built binary
 * through run_cli and compares its exit status with what it printed on standard output and
 * standard error. Help and version requests must succeed with their text on standard output and
 * nothing on standard error. Missing, extra or malformed arguments must end with status 2, a
 * message on standard error only, and no output file. The remaining tests pin pieces of the help
 * texts, so that a change in an about text, a value name or an argument's help shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_documents.h"

namespace scriblon::cli::testing {
namespace {

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
  const std::vector<std::vector<std::string>> requests = {
      {"-h"},         {"--help"}, {"help"},     {"help", "build"}, {"parse", "--help"}, {"build-pdf", "-h"},
      {"init", "-h"}, {"-V"},     {"--version"}};
  // The first argument labels a failing case, so the help requests of different subcommands, such
  // as `build-pdf -h` and `init -h`, are told apart only by the run itself.
  for (const auto& args : requests) {
    const CliRun run = run_cli(args);
    EXPECT_EQ(run.status, 0) << args.front();
    EXPECT_FALSE(run.out.empty()) << args.front();
    EXPECT_EQ(run.err, "") << args.front();
  }
  // Both version flags print the same single line, ending in a line feed.
  EXPECT_EQ(run_cli({"--version"}).out, "scriblon-cli 2026.7.18-9\n");
  EXPECT_EQ(run_cli({"-V"}).out, "scriblon-cli 2026.7.18-9\n");
}

TEST(CommandLine, StartWithoutArgumentsPrintsProgramHelpOnStandardError) {
  // With no arguments the program prints the same text as --help, but on standard error and with
  // status 2, as a usage error does.
  const CliRun run = run_cli({});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, run_cli({"--help"}).out);
  // The program's help must name each subcommand.
  for (const char* command : {"parse", "build", "build-pdf", "init", "help"}) {
    EXPECT_NE(run.err.find(command), std::string::npos) << command;
  }
}

TEST(CommandLine, UsageErrorsEndWithStatusTwoAndRunNothing) {
  TempDir dir;
  // The input exists, so each failure below can only come from the arguments.
  dir.write("in.scb", "not read");
  const std::vector<std::vector<std::string>> usage_errors = {
      {"parse", "in.scb"},                          // -o missing
      {"parse", "in.scb", "-o"},                    // value missing
      {"parse", "-o", "out.json"},                  // input missing
      {"parse", "in.scb", "-o", "out.json", "-V"},  // no version below the program
      {"parse", "in.scb", "-o", "out.json", "extra"},
      {"build", "in.scb", "--unknown", "-o", "out.json"},
      {"build", "in.scb", "-o", "out.json", "--no-strict=false"},  // a flag takes no value
      {"init", "out.json", "--force=false"},
      {"frobnicate"},
      {"help", "frobnicate"},
      {"init"},
      {"--force"},
  };
  // All cases run in the same directory, so checking that out.json is absent after each one also
  // shows that no earlier refused call left it behind.
  for (const auto& args : usage_errors) {
    const CliRun run = run_cli(args, dir.path());
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_NE(run.err, "") << args.back();
    EXPECT_FALSE(dir.exists("out.json")) << args.back();
  }
}

TEST(CommandLine, ArgumentThatIsNotUtf8IsAUsageError) {
  TempDir dir;
  dir.write("in.scb", kSource);
  // 0xFF never occurs in UTF-8, so this output name cannot be decoded; the run must refuse it
  // before any file by that name is made.
  const CliRun run = run_cli({"parse", "in.scb", "-o", "out-\xff.json"}, dir.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err, "");
  EXPECT_FALSE(dir.exists("out-\xff.json"));
}

TEST(CommandLine, ShortHelpShowsTheAboutAndFullHelpTheLongAbout) {
  const std::string long_text = "Two usage styles: 1) File mode: scriblon-cli build input.scb";
  const std::string about = "Build HTML from TEXT input, optionally via SIDECAR injection\n";
  const CliRun short_help = run_cli({"build", "-h"});
  // rfind with position 0 can only match at 0, so a result of 0 means the help starts with the
  // about line.
  EXPECT_EQ(short_help.out.rfind(about, 0), 0u);
  EXPECT_EQ(short_help.out.find(long_text), std::string::npos);
  // Both ways of asking for full help must give the about first and then the long text, which also
  // names the `<project_name>.html` output.
  for (const auto& args : std::vector<std::vector<std::string>>{{"build", "--help"}, {"help", "build"}}) {
    const CliRun full_help = run_cli(args);
    EXPECT_EQ(full_help.out.rfind(about, 0), 0u);
    EXPECT_NE(full_help.out.find(long_text), std::string::npos);
    EXPECT_NE(full_help.out.find("<project_name>.html"), std::string::npos);
  }
  EXPECT_NE(run_cli({"build-pdf", "--help"}).out.find("It writes PDF-ready HTML with the pdf/print profile."),
            std::string::npos);
  // The program's list of subcommands shows the short about only.
  EXPECT_EQ(run_cli({"--help"}).out.find(long_text), std::string::npos);
}

TEST(CommandLine, HelpNamesEveryArgumentWithItsValueNameAndHelpText) {
  const std::string build = run_cli({"build", "-h"}).out;
  // Each piece is looked for anywhere in the help, so the texts are pinned but not their layout or
  // order; "-o,--o O" shows both names with the value name, "--profile PROFILE=screen" shows the
  // default.
  for (const char* text :
       {"INPUT", "Input TEXT file or project directory", "--sidecar SIDECAR", "Optional SIDECAR YAML file",
        "-o,--o O", "Output HTML file", "--profile PROFILE=screen",
        "Render profile: screen/html or pdf/print", "--base-json BASE_JSON",
        "Optional BASE AST JSON output path", "--final-json FINAL_JSON",
        "Optional FINAL AST JSON output path", "--no-strict", "Disable strict SIDECAR merge checks"}) {
    EXPECT_NE(build.find(text), std::string::npos) << text;
  }
  const std::string build_pdf = run_cli({"build-pdf", "-h"}).out;
  EXPECT_NE(build_pdf.find("Output print HTML file"), std::string::npos);
  // build-pdf has no --profile option, so its help must not mention one.
  EXPECT_EQ(build_pdf.find("--profile"), std::string::npos);
  const std::string parse = run_cli({"parse", "-h"}).out;
  EXPECT_NE(parse.find("Input TEXT file"), std::string::npos);
  EXPECT_NE(parse.find("Output JSON file"), std::string::npos);
  const std::string init = run_cli({"init", "-h"}).out;
  for (const char* text :
       {"PATH", "Target directory to create", "--force", "Overwrite existing files if needed"}) {
    EXPECT_NE(init.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace scriblon::cli::testing
