#include "cli/output_file.h"

#include <dirent.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "test_documents.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::kSource;
using testing::run_cli;

// Lowers the file size limit for the length of a test, so that writes beyond
// it fail (with EFBIG instead of a signal).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

TEST(OutputFile, FailedWriteKeepsThePreviousFileAndLeavesNoPartialFile) {
  testing::TempDir dir;
  dir.write("page.html", "previous page");
  support::Result<void> written;
  {
    FileSizeLimit limit(16);
    written = write_output_file(dir / "page.html", std::string(4096, 'x'));
  }
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().message(), std::strerror(EFBIG));
  EXPECT_EQ(dir.read("page.html"), "previous page");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(OutputFile, ReplacesAFileKeepingItsPermissionsAndWritesThroughLinks) {
  testing::TempDir dir;
  dir.write("target.json", "old");
  fs::permissions(dir / "target.json",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("target.json", dir / "link.json");
  ASSERT_TRUE(write_output_file(dir / "link.json", "new").has_value());
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_EQ(dir.read("target.json"), "new");
  EXPECT_EQ(fs::status(dir / "target.json").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFile, NewFileGetsTheUsualPermissions) {
  testing::TempDir dir;
  const mode_t mask = ::umask(022);
  const bool written = write_output_file(dir / "new.html", "page").has_value();
  ::umask(mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(dir.read("new.html"), "page");
  EXPECT_EQ(fs::status(dir / "new.html").permissions(), static_cast<fs::perms>(0644));
}

TEST(OutputFile, DirectoryOrMissingParentFailsWithTheSystemError) {
  testing::TempDir dir;
  fs::create_directory(dir / "sub");
  const auto into_directory = write_output_file(dir / "sub", "x");
  ASSERT_FALSE(into_directory.has_value());
  EXPECT_EQ(into_directory.error().message(), std::strerror(EISDIR));
  const auto missing_parent = write_output_file(dir / "nowhere" / "x.html", "x");
  ASSERT_FALSE(missing_parent.has_value());
  EXPECT_EQ(missing_parent.error().message(), std::strerror(ENOENT));
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

// The usual unprivileged user and group.
constexpr uid_t kNobody = 65534;

// Run in a child: gives up root, so that file permissions apply.
bool drop_root() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

bool can_drop_root() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(drop_root() ? 0 : 1);
  const int wait_status = testing::wait_for(pid);
  return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
}

// Every name below `root`, links not followed.
std::set<std::string> names_below(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    names.insert(entry.path().lexically_relative(root).string());
  }
  return names;
}

std::optional<ino_t> inode_of(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_ino;
}

void make_tree_read_only(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_symlink()) {
      fs::permissions(entry.path(), static_cast<fs::perms>(entry.is_directory() ? 0555 : 0666));
    }
  }
  fs::permissions(root, static_cast<fs::perms>(0555));
}

// A command that writes the file out/NAME below the test's folder.
struct WritingCommand {
  std::string what;
  std::function<void(const testing::TempDir&)> prepare;
  std::function<std::vector<std::string>(const std::string& output)> args;
  // init writes only the sample's own names.
  std::optional<std::string> fixed_name;
};

void write_source(const testing::TempDir& dir) {
  dir.write("in.scb", kSource);
  fs::create_directory(dir / "out");
}

const std::vector<WritingCommand> kWritingCommands = {
    {"parse", write_source,
     [](const std::string& output) {
       return std::vector<std::string>{"parse", "in.scb", "-o", output};
     },
     std::nullopt},
    {"build", write_source,
     [](const std::string& output) {
       return std::vector<std::string>{"build", "in.scb", "-o", output};
     },
     std::nullopt},
    {"init --force",
     [](const testing::TempDir& dir) {
       ASSERT_EQ(run_cli({"init", "out"}, dir.path()).status, 0);
     },
     [](const std::string&) {
       return std::vector<std::string>{"init", "out", "--force"};
     },
     "input.scb"},
};

enum class Outcome { kNewFile, kReplacedWhole, kRewrittenInPlace };

struct OutputCase {
  std::string what;
  // The output's name in out/ when the case needs one; then only the commands
  // that take any name run it.
  std::optional<std::string> name;
  std::function<void(const testing::TempDir&, const fs::path& output)> prepare;
  Outcome outcome;
  bool as_unprivileged_user = false;
  bool needs_root = false;
  // A file the run creates where a link leads, relative to the test's folder.
  std::string created;
  std::function<void(const testing::TempDir&, const fs::path& output, const std::string& expected)> check;
};

void write_old(const testing::TempDir&, const fs::path& output) { testing::write_file(output, "OLD"); }

TEST(OutputFiles, EveryCommandWritesWhereCreateOrTruncateWouldAndReplacesWholeWhereThatIsSafe) {
  const bool root = ::geteuid() == 0;
  const bool unprivileged_possible = can_drop_root();
  const std::vector<OutputCase> cases = {
      {.what = "a new file with a name of 248 bytes",
       .name = std::string(244, 'n') + ".out",
       .prepare = [](const testing::TempDir&, const fs::path&) {},
       .outcome = Outcome::kNewFile},
      {.what = "a file with a name of 255 bytes",
       .name = std::string(251, 'n') + ".out",
       .prepare = write_old,
       .outcome = Outcome::kReplacedWhole},
      {.what = "a file with mode 600",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             fs::permissions(output, static_cast<fs::perms>(0600));
           },
       .outcome = Outcome::kReplacedWhole,
       .check =
           [](const testing::TempDir&, const fs::path& output, const std::string&) {
             EXPECT_EQ(fs::status(output).permissions(), static_cast<fs::perms>(0600));
           }},
      {.what = "a file of another owner",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chown(output.c_str(), kNobody, kNobody), 0);
             fs::permissions(output, static_cast<fs::perms>(0640));
           },
       .outcome = Outcome::kReplacedWhole,
       .needs_root = true,
       .check =
           [](const testing::TempDir&, const fs::path& output, const std::string&) {
             struct stat status {};
             ASSERT_EQ(::stat(output.c_str(), &status), 0);
             EXPECT_EQ(status.st_uid, kNobody);
             EXPECT_EQ(status.st_gid, kNobody);
             EXPECT_EQ(status.st_mode & 07777, 0640u);
           }},
      {.what = "a file with a second name",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             fs::create_hard_link(output, dir / "alias");
           },
       .outcome = Outcome::kRewrittenInPlace,
       .check =
           [](const testing::TempDir& dir, const fs::path& output, const std::string& expected) {
             EXPECT_EQ(dir.read("alias"), expected);
             EXPECT_EQ(fs::hard_link_count(output), 2u);
           }},
      {.what = "a link to a missing file",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             fs::create_directory(dir / "elsewhere");
             fs::remove(output);
             fs::create_symlink("../elsewhere/created", output);
           },
       .outcome = Outcome::kNewFile,
       .created = "elsewhere/created",
       .check =
           [](const testing::TempDir& dir, const fs::path& output, const std::string& expected) {
             EXPECT_TRUE(fs::is_symlink(output));
             EXPECT_EQ(dir.read("elsewhere/created"), expected);
           }},
      {.what = "links whose texts are relative to their own folders",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             dir.write("b/real", "OLD");
             fs::create_directories(dir / "a" / "deeper");
             fs::create_symlink("../../b/real", dir / "a" / "deeper" / "link");
             fs::remove(output);
             fs::create_symlink("../a/deeper/link", output);
           },
       .outcome = Outcome::kReplacedWhole,
       .check =
           [](const testing::TempDir& dir, const fs::path& output, const std::string& expected) {
             EXPECT_TRUE(fs::is_symlink(output));
             EXPECT_TRUE(fs::is_symlink(dir / "a" / "deeper" / "link"));
             EXPECT_EQ(dir.read("b/real"), expected);
           }},
      {.what = "a writable file in folders where no file may be made",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             make_tree_read_only(dir / "out");
           },
       .outcome = Outcome::kRewrittenInPlace,
       .as_unprivileged_user = true},
  };

  std::vector<std::string> not_run;
  for (const WritingCommand& command : kWritingCommands) {
    const std::string plain_output = "out/" + command.fixed_name.value_or("page.out");
    std::string expected;
    {
      testing::TempDir reference;
      command.prepare(reference);
      ASSERT_EQ(run_cli(command.args(plain_output), reference.path()).status, 0) << command.what;
      expected = reference.read(plain_output);
    }
    for (const OutputCase& c : cases) {
      if (c.name && command.fixed_name) continue;
      if ((c.needs_root && !root) || (c.as_unprivileged_user && !unprivileged_possible)) {
        not_run.push_back(command.what + ": " + c.what);
        continue;
      }
      SCOPED_TRACE(command.what + ": " + c.what);
      testing::TempDir dir;
      fs::permissions(dir.path(), static_cast<fs::perms>(0755));
      command.prepare(dir);
      const std::string relative_output = "out/" + command.fixed_name.value_or(c.name.value_or("page.out"));
      const fs::path output = dir / relative_output;
      c.prepare(dir, output);
      std::set<std::string> names = names_below(dir.path());
      names.insert(relative_output);
      if (!c.created.empty()) names.insert(c.created);
      const std::optional<ino_t> inode_before = inode_of(output);

      const CliRun run = run_cli(command.args(relative_output), dir.path(),
                                 c.as_unprivileged_user ? drop_root : std::function<bool()>());
      EXPECT_EQ(run.status, 0) << run.err;
      if (run.status != 0) continue;
      EXPECT_EQ(testing::read_file(output), expected);
      EXPECT_EQ(names_below(dir.path()), names);
      const std::optional<ino_t> inode_after = inode_of(output);
      switch (c.outcome) {
        case Outcome::kNewFile: EXPECT_FALSE(inode_before.has_value()); break;
        case Outcome::kReplacedWhole: EXPECT_NE(inode_after, inode_before); break;
        case Outcome::kRewrittenInPlace: EXPECT_EQ(inode_after, inode_before); break;
      }
      if (c.check) c.check(dir, output, expected);
    }
  }
  if (!not_run.empty()) {
    std::string list;
    for (const std::string& what : not_run) list += "\n  " + what;
    GTEST_SKIP() << "cannot run as root and as an unprivileged user here; not run:" << list;
  }
}

TEST(OutputFiles, ALongProjectNameGivesOutputNamesUpToTheFileSystemsLimit) {
  testing::TempDir dir;
  const std::string name(236, 'p');  // name.final_ast.json has 251 bytes
  testing::make_project(dir, name);
  for (const char* command : {"build", "build-pdf"}) {
    const CliRun run = run_cli({command, name}, dir.path());
    ASSERT_EQ(run.status, 0) << command << run.err;
  }
  EXPECT_EQ(names_below(dir / name),
            (std::set<std::string>{"input.scb", name + ".html", name + ".print.html", name + ".base_ast.json",
                                   name + ".final_ast.json"}));
}

// The file a process has open below `folder` that is none of `inputs`: an
// output it is writing, named or not yet.
bool writes_below(pid_t pid, const fs::path& folder, const std::set<std::string>& inputs) {
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  DIR* listing = ::opendir(descriptors.c_str());
  if (listing == nullptr) return false;
  bool writing = false;
  while (const dirent* entry = ::readdir(listing)) {
    char target[4096];
    const ssize_t length = ::readlink((descriptors / entry->d_name).c_str(), target, sizeof target);
    if (length <= 0) continue;
    const fs::path open_file(std::string(target, static_cast<std::size_t>(length)));
    if (open_file.parent_path() == folder && !inputs.contains(open_file.filename().string())) writing = true;
  }
  ::closedir(listing);
  return writing;
}

TEST(OutputFiles, ABuildKilledWhileWritingItsPageLeavesNothingOfItsOwn) {
  testing::TempDir dir;
  // A figure embedded whole makes a page of 40 MB, whose writing takes long
  // enough to be caught.
  const fs::path project = testing::make_project(dir, "P",
                                                 "injections:\n"
                                                 "  - id: big\n"
                                                 "    type: figure\n"
                                                 "    src: \"big.png\"\n"
                                                 "    target:\n"
                                                 "      section: \"1\"\n");
  dir.write("P/big.png", std::string(30'000'000, 'x'));
  dir.write("P/P.html", "previous page");
  fs::create_directory(dir / "trees");
  const std::set<std::string> before = names_below(project);
  const std::set<std::string> inputs = {"input.scb", "big.png"};

  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal_number));
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
      const pid_t pid = testing::start_cli(
          {"build", "P", "--base-json", "trees/base.json", "--final-json", "trees/final.json"}, dir.path(),
          "/dev/null", "/dev/null");
      int wait_status = 0;
      while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
        if (!writes_below(pid, project, inputs)) continue;
        // Stopped, it cannot finish the page before the signal comes.
        ::kill(pid, SIGSTOP);
        ASSERT_EQ(::waitpid(pid, &wait_status, WUNTRACED), pid);
        if (!WIFSTOPPED(wait_status)) break;
        if (writes_below(pid, project, inputs)) {
          caught = true;
          ::kill(pid, signal_number);
        }
        ::kill(pid, SIGCONT);
        wait_status = testing::wait_for(pid);
        break;
      }
      if (!caught) {
        // Done before it was seen: try again with the old page.
        dir.write("P/P.html", "previous page");
        continue;
      }
      EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number);
      EXPECT_EQ(names_below(project), before);
      EXPECT_EQ(dir.read("P/P.html"), "previous page");
    }
    EXPECT_TRUE(caught) << "the page was never caught while being written";
  }
}

}  // namespace
}  // namespace scriblon::cli
