#include <csignal>
#include <cstdio>
#include <new>
#include <variant>

#include "cli/command_line.h"
#include "cli/dispatch.h"

namespace {

int run(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
  // A reader that has gone away makes the write fail instead of ending the
  // process, so the exit status still tells how the command went.
  std::signal(SIGPIPE, SIG_IGN);
  // Likewise a file size limit makes the write fail ("File too large").
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed text, as printing must not need memory. Unwinding has already
    // removed an unfinished replacement file.
    static constexpr char kReport[] = "Error: out of memory\n";
    std::fwrite(kReport, 1, sizeof kReport - 1, stderr);
    return 1;
  }
}
