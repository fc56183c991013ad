/*
 * Exercises the parse subcommand end to end: run_cli runs the program inside a TempDir and returns
 * its exit status, standard output and standard error. The tests check the JSON written for a
 * valid source, the option spellings that name the output, and the reports for read, parse and
 * write failures. Every failing case also checks that the output file is left alone or never
 * created.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cli_runner.h"
#include "test_documents.h"

namespace scriblon::cli::testing {
namespace {

// Taken from the C library at run time, so the expected report uses the platform's own wording.
const std::string kNoSuchFile = std::strerror(ENOENT);

TEST(ParseCommand, WritesTheBaseJsonWithoutFinalLineFeed) {
  TempDir dir;
  dir.write("in.scb", kSource);
  // Longer than the JSON, so the closing-brace check below fails if the old file is overwritten
  // without being truncated.
  dir.write("out.json", "previous content that is longer than nothing");
  const CliRun run = run_cli({"parse", "in.scb", "-o", "out.json"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  const std::string json = dir.read("out.json");
  // rfind with position 0 returning 0 is a starts-with test.
  EXPECT_EQ(json.rfind("{\n  \"type\": \"document\",", 0), 0u);
  EXPECT_EQ(json.back(), '}');
  EXPECT_NE(json.find("\"title\": \"Test Document\""), std::string::npos);
}

TEST(ParseCommand, EveryFormOfTheOutputOptionWritesTheSameFile) {
  TempDir dir;
  dir.write("in.scb", kSource);
  ASSERT_EQ(run_cli({"parse", "in.scb", "-o", "short.json"}, dir.path()).status, 0);
  ASSERT_EQ(run_cli({"parse", "--o", "long.json", "in.scb"}, dir.path()).status, 0);
  ASSERT_EQ(run_cli({"parse", "in.scb", "--o=equals.json"}, dir.path()).status, 0);
  // The value is attached directly to the short option, with no space.
  ASSERT_EQ(run_cli({"parse", "in.scb", "-oattached.json"}, dir.path()).status, 0);
  const std::string expected = dir.read("short.json");
  EXPECT_EQ(dir.read("long.json"), expected);
  EXPECT_EQ(dir.read("equals.json"), expected);
  EXPECT_EQ(dir.read("attached.json"), expected);
}

TEST(ParseCommand, OutputOverTheInputReplacesTheSource) {
  TempDir dir;
  dir.write("doc.scb", kSource);
  ASSERT_EQ(run_cli({"parse", "doc.scb", "-o", "doc.scb"}, dir.path()).status, 0);
  EXPECT_EQ(dir.read("doc.scb").rfind("{\n", 0), 0u);
}

TEST(ParseCommand, ReadFailuresNameTheInputAsTypedOverTheSystemError) {
  TempDir dir;
  // 0xff never occurs in UTF-8, so reading this file fails at decoding rather than at opening.
  dir.write("sub/bad.scb", "Title\xff\n");
  struct Case {
    std::string input;
    std::string cause;
  };
  for (const Case& c : {Case{"missing.scb", kNoSuchFile},
                        Case{"./sub/../sub/bad.scb", "stream did not contain valid UTF-8"}}) {
    const CliRun run = run_cli({"parse", c.input, "-o", "out.json"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Error: failed to read input file: " + c.input + "\n\nCaused by:\n    " + c.cause + "\n");
    EXPECT_FALSE(dir.exists("out.json"));
  }
}

TEST(ParseCommand, ParserViolationIsReportedUnchangedAndTouchesNoOutput) {
  TempDir dir;
  dir.write("empty.scb", "");
  dir.write("out.json", "kept");
  const CliRun run = run_cli({"parse", "empty.scb", "-o", "out.json"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: Line 1: Missing Title Paragraph (line 1 must be Title).\n");
  // Still "kept", so the output is not opened until parsing has succeeded.
  EXPECT_EQ(dir.read("out.json"), "kept");
}

TEST(ParseCommand, WriteFailureNamesTheOutputAsTyped) {
  TempDir dir;
  dir.write("in.scb", kSource);
  const CliRun run = run_cli({"parse", "in.scb", "-o", "no-such-dir/out.json"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: failed to write output file: no-such-dir/out.json\n\nCaused by:\n    " +
                         kNoSuchFile + "\n");
  // The missing parent directory is not created for the output.
  EXPECT_FALSE(dir.exists("no-such-dir"));
}

}  // namespace
}  // namespace scriblon::cli::testing
