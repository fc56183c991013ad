/*
 * Tests with_current_dir, which runs a step returning a Result inside another working directory
 * and then changes back. The cases check that the step's value or error passes through unchanged.
 * They also check that a directory that cannot be entered keeps the step from running and gives a
 * two-level error chain, and that failing to change back replaces whatever the step returned.
 */
#include "cli/with_current_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli_runner.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;
using support::Result;

// Keeps the test process's own directory whatever a case does.
class WithCurrentDir : public ::testing::Test {
 protected:
  // Restoring in TearDown puts the test process back in its directory even when a case fails while
  // it is elsewhere.
  void TearDown() override { fs::current_path(start_); }
  // Read when the fixture is constructed, before each test body changes anything.
  const fs::path start_ = fs::current_path();
  testing::TempDir dir_;
};

TEST_F(WithCurrentDir, RunsTheStepInsideAndChangesBackAfterValueAndError) {
  fs::create_directory(dir_ / "work");
  Result<fs::path> seen =
      with_current_dir(dir_ / "work", [] { return Result<fs::path>(fs::current_path()); });
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, dir_ / "work");
  EXPECT_EQ(fs::current_path(), start_);

  Result<int> failed =
      with_current_dir(dir_ / "work", []() -> Result<int> { return support::fail("step failed"); });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), support::ErrorChain("step failed"));
  EXPECT_EQ(fs::current_path(), start_);
}

TEST_F(WithCurrentDir, DirectoryThatCannotBeEnteredSkipsTheStep) {
  bool ran = false;
  Result<int> result = with_current_dir(dir_ / "missing", [&] {
    ran = true;
    return Result<int>(1);
  });
  EXPECT_FALSE(ran);
  ASSERT_FALSE(result.has_value());
  // The report puts the outer message first and the system cause, ENOENT for the missing path,
  // under Caused by.
  EXPECT_EQ(result.error().report(),
            "Error: failed to change working directory to: " + (dir_ / "missing").string() +
                "\n\nCaused by:\n    " + std::strerror(ENOENT) + "\n");
  EXPECT_EQ(fs::current_path(), start_);
}

TEST_F(WithCurrentDir, FailureToChangeBackWinsOverTheStepsOutcome) {
  fs::create_directory(dir_ / "previous");
  fs::create_directory(dir_ / "work");
  const std::string expected =
      "Error: failed to restore previous working directory: " + (dir_ / "previous").string() +
      "\n\nCaused by:\n    " + std::strerror(ENOENT) + "\n";
  for (bool step_fails : {false, true}) {
    // Created again on each pass, because the previous pass's step removed it.
    fs::create_directories(dir_ / "previous");
    fs::current_path(dir_ / "previous");
    Result<int> result = with_current_dir(dir_ / "work", [&]() -> Result<int> {
      // Deleting the directory to return to makes the change back fail with ENOENT after the step
      // has finished.
      fs::remove(dir_ / "previous");
      if (step_fails) return support::fail("step failed");
      return 7;
    });
    ASSERT_FALSE(result.has_value());
    // The value 7 and the step's own error both give way to the same restore error.
    EXPECT_EQ(result.error().report(), expected);
  }
}

}  // namespace
}  // namespace scriblon::cli
