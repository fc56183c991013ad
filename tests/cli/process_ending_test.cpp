#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "folder_snapshot.h"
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
  const std::set<std::string> before = names_below(dir / "P");
  const CliRun run = run_cli({"build", "P"}, dir.path(), [] {
    const rlimit limit{64 << 20, 64 << 20};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Error: out of memory\n");
  EXPECT_EQ(names_below(dir / "P"), before);
  EXPECT_EQ(dir.read("P/P.html"), "previous page");
}

// Over an old output, into a new one, and into a new one where a link to a
// missing file leads (made there, not at the link's name).
TEST(ProcessEnding, AFileSizeLimitFailsTheWriteWithOneReportAndLeavesTheOutputAsItWas) {
  TempDir dir;
  dir.write("in.scb", kSource);
  struct Case {
    std::string command;
    std::string report;
  };
  const Case cases[] = {
      {"parse", "failed to write output file: "},
      {"build", "failed to write output HTML file: "},
  };
  enum class Output { kOld, kNew, kLinkToMissingFile };
  for (const Case& c : cases) {
    for (const auto& [what, output] :
         {std::pair{" over an old output", Output::kOld}, std::pair{" into a new output", Output::kNew},
          std::pair{" through a link to a missing file", Output::kLinkToMissingFile}}) {
      SCOPED_TRACE(c.command + what);
      for (const char* folder : {"out", "elsewhere"}) {
        fs::remove_all(dir / folder);
        fs::create_directories(dir / folder);
      }
      if (output == Output::kOld) dir.write("out/result", "previous");
      if (output == Output::kLinkToMissingFile) fs::create_symlink("../elsewhere/result", dir / "out/result");
      const std::map<std::string, std::string> before = snapshot(dir.path());
      // Room for the report, not for the output; the signal as the shell
      // leaves it.
      const CliRun run = run_cli({c.command, "in.scb", "-o", "out/result"}, dir.path(), [] {
        const rlimit limit{300, 300};
        return std::signal(SIGXFSZ, SIG_DFL) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      });
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err,
                "Error: " + c.report + "out/result\n\nCaused by:\n    " + std::strerror(EFBIG) + "\n");
      EXPECT_EQ(snapshot(dir.path()), before);
    }
  }
}

TEST(ProcessEnding, ABuildThatIgnoresSigHupFinishesWhileSentIt) {
  TempDir dir;
  // A page of some megabytes, so that the signals meet its writing too.
  make_project(dir, "P", kBigFigureSidecar);
  dir.write("P/big.png", std::string(5'000'000, 'x'));
  const std::vector<std::string> args = {"build",        "P",         "--base-json", "base.json",
                                         "--final-json", "final.json"};
  const std::string outputs[] = {"P/P.html", "base.json", "final.json"};
  ASSERT_EQ(run_cli(args, dir.path()).status, 0);
  std::vector<std::string> expected;
  for (const std::string& output : outputs) {
    expected.push_back(dir.read(output));
    dir.write(output, "previous");
  }

  // Ignored from before the fork on, as under nohup, so that no signal can
  // come before the child ignores it.
  const auto previous = std::signal(SIGHUP, SIG_IGN);
  const pid_t pid = start_cli(args, dir.path(), "/dev/null", "/dev/null");
  std::signal(SIGHUP, previous);
  int wait_status = 0;
  int sent = 0;
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    ::kill(pid, SIGHUP);
    ++sent;
    ::usleep(100);
  }
  EXPECT_GT(sent, 0);
  ASSERT_TRUE(WIFEXITED(wait_status)) << wait_status;
  EXPECT_EQ(WEXITSTATUS(wait_status), 0);
  for (std::size_t i = 0; i < std::size(outputs); ++i) {
    EXPECT_EQ(dir.read(outputs[i]), expected[i]) << outputs[i];
  }
}

}  // namespace
}  // namespace scriblon::cli::testing
