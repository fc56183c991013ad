#pragma once

// Commands that must be refused before they write anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "folder_snapshot.h"

namespace scriblon::cli::testing {

struct Refusal {
  std::vector<std::string> args;
  std::string message;  // the report's one line, after "Error: "
};

// Runs each command in `dir`: status 1, the one-line report, and nothing
// below `dir` changed.
inline void expect_refused_changing_nothing(const std::vector<Refusal>& refusals,
                                            const std::filesystem::path& dir) {
  const std::map<std::string, std::string> before = snapshot(dir);
  for (const Refusal& refusal : refusals) {
    const CliRun run = run_cli(refusal.args, dir);
    EXPECT_EQ(run.status, 1) << refusal.message;
    EXPECT_EQ(run.err, "Error: " + refusal.message + "\n");
    EXPECT_EQ(snapshot(dir), before) << refusal.message;
  }
}

}  // namespace scriblon::cli::testing
