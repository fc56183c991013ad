#include <cstdio>
#include <variant>

#include "cli/command_line.h"
#include "cli/dispatch.h"

int main(int argc, char** argv) {
  auto command = scriblon::cli::parse_command_line(argc, argv);
  if (const auto* early_exit = std::get_if<scriblon::cli::EarlyExit>(&command)) return early_exit->status;
  const auto result = scriblon::cli::run_command(std::get<scriblon::cli::Command>(command));
  if (!result) {
    const std::string report = result.error().report();
    // Nothing more can be done when standard error cannot take the report.
    std::fwrite(report.data(), 1, report.size(), stderr);
    return 1;
  }
  return 0;
}
