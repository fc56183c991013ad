#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_documents.h"

namespace scriblon::cli::testing {
namespace {

namespace fs = std::filesystem;

// Ways a standard stream can refuse what is written to it, set up in the
// child on the descriptor `fd`.
struct BrokenStream {
  std::string what;
  std::function<bool(int fd)> set_up;
};

const BrokenStream kBrokenStreams[] = {
    {"a pipe whose reader has gone",
     [](int fd) {
       int ends[2];
       return ::pipe(ends) == 0 && ::close(ends[0]) == 0 && ::dup2(ends[1], fd) == fd;
     }},
    {"closed", [](int fd) { return ::close(fd) == 0; }},
    {"a full device",
     [](int fd) {
       const int full = ::open("/dev/full", O_WRONLY);
       return full >= 0 && ::dup2(full, fd) == fd;
     }},
};

TEST(ProcessEnding, TheExitStatusHoldsWhenTheStreamThatIsWrittenToFails) {
  TempDir dir;
  dir.write("empty.scb", "");
  struct Case {
    std::vector<std::string> args;
    int stream;
    int status;
  };
  const Case cases[] = {
      {{"parse", "empty.scb", "-o", "out.json"}, 2, 1},  // the error report
      {{"parse", "empty.scb"}, 2, 2},                    // a usage error
      {{"--help"}, 1, 0},                                // the help text
  };
  for (const Case& c : cases) {
    for (const BrokenStream& broken : kBrokenStreams) {
      const CliRun run = run_cli(c.args, dir.path(), [&] { return broken.set_up(c.stream); });
      EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.size() << ", stream " << broken.what;
    }
  }
  EXPECT_FALSE(dir.exists("out.json"));
}

TEST(ProcessEnding, RunningOutOfMemoryEndsWithOneReportAndLeavesTheOutputsAsTheyWere) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator ends the process itself when memory runs out";
#endif
  TempDir dir;
  // A source of 40 MB in an address space of 64 MB.
  std::string source = kSource;
  const std::string paragraph = std::string(1000, 'w') + "\n\n";
  while (source.size() < 40'000'000) source += paragraph;
  make_project(dir, "P");
  dir.write("P/input.scb", source);
  dir.write("P/P.html", "previous page");
  const auto names = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir / "P"))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  };
  const std::vector<std::string> before = names();
  const CliRun run = run_cli({"build", "P"}, dir.path(), [] {
    const rlimit limit{64 << 20, 64 << 20};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: out of memory\n");
  EXPECT_EQ(names(), before);
  EXPECT_EQ(dir.read("P/P.html"), "previous page");
}

}  // namespace
}  // namespace scriblon::cli::testing
