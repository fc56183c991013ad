#include "cli/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "call_interception.h"
#include "cli_runner.h"
#include "folder_snapshot.h"
#include "test_documents.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::kSource;
using testing::names_below;
using testing::run_cli;
using testing::snapshot;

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

std::optional<ino_t> inode_of(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_ino;
}

std::optional<uid_t> owner_of(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_uid;
}

mode_t mode_of(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// Gives every file below `root` the mode `files`, and every folder, `root`
// too, the mode `folders`.
void set_tree_modes(const fs::path& root, mode_t files, mode_t folders) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_symlink()) ::chmod(entry.path().c_str(), entry.is_directory() ? folders : files);
  }
  ::chmod(root.c_str(), folders);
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

// The output's name below the test's folder when the case needs no name of
// its own.
std::string plain_output(const WritingCommand& command) {
  return "out/" + command.fixed_name.value_or("page.out");
}

// What `command` writes into a plain new file.
std::string output_of(const WritingCommand& command) {
  testing::TempDir reference;
  command.prepare(reference);
  const CliRun run = run_cli(command.args(plain_output(command)), reference.path());
  EXPECT_EQ(run.status, 0) << command.what << run.err;
  return reference.read(plain_output(command));
}

// The cases a test could not run here, one a line.
std::string listed(const std::vector<std::string>& not_run) {
  std::string list;
  for (const std::string& what : not_run) list += "\n  " + what;
  return list;
}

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
      {.what = "a file with the set-group-ID bit",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chmod(output.c_str(), 02644), 0);
           },
       .outcome = Outcome::kReplacedWhole,
       .check = [](const testing::TempDir&, const fs::path& output,
                   const std::string&) { EXPECT_EQ(mode_of(output), 02644u); }},
      {.what = "a file of the same owner and another group",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chown(output.c_str(), ::geteuid(), kNobody), 0);
           },
       .outcome = Outcome::kReplacedWhole,
       .needs_root = true,
       .check =
           [](const testing::TempDir&, const fs::path& output, const std::string&) {
             struct stat status {};
             ASSERT_EQ(::stat(output.c_str(), &status), 0);
             EXPECT_EQ(status.st_uid, 0u);
             EXPECT_EQ(status.st_gid, kNobody);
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
             set_tree_modes(dir / "out", 0666, 0555);
           },
       .outcome = Outcome::kRewrittenInPlace,
       .as_unprivileged_user = true},
      {.what = "another user's file that all may write, in folders where all may make files",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             set_tree_modes(dir / "out", 0666, 0777);
           },
       .outcome = Outcome::kRewrittenInPlace,
       .as_unprivileged_user = true,
       .needs_root = true,
       .check =
           [](const testing::TempDir&, const fs::path& output, const std::string&) {
             struct stat status {};
             ASSERT_EQ(::stat(output.c_str(), &status), 0);
             EXPECT_EQ(status.st_uid, 0u);
           }},
  };

  std::vector<std::string> not_run;
  for (const WritingCommand& command : kWritingCommands) {
    const std::string expected = output_of(command);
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
    GTEST_SKIP() << "cannot run as root and as an unprivileged user here; not run:" << listed(not_run);
  }
}

bool setting_is_on(const std::string& name) {
  const std::string value = testing::read_file("/proc/sys/fs/" + name);
  return !value.empty() && value[0] != '0';
}

// Status 1 and one report, whose one cause is the system's text for
// `error_number`.
void expect_one_report_with_cause(const CliRun& run, int error_number) {
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("Error: ", 0), 0u) << run.err;
  EXPECT_EQ(run.err.find("Error: ", 1), std::string::npos) << run.err;
  const std::string cause = std::string("\n\nCaused by:\n    ") + std::strerror(error_number) + "\n";
  EXPECT_TRUE(run.err.ends_with(cause)) << run.err;
}

struct RefusedCase {
  std::string what;
  std::function<void(const testing::TempDir&, const fs::path& output)> prepare;
  int error_number;
  bool as_unprivileged_user = false;
  bool needs_root = false;
  // The system's setting below /proc/sys/fs that must be on, if any.
  std::string setting;
};

// Runs every command on each case: a refusal with the system's cause, and
// nothing changed. Gives the cases that cannot run here.
std::vector<std::string> expect_every_command_refused(const std::vector<RefusedCase>& cases) {
  const bool root = ::geteuid() == 0;
  const bool unprivileged_possible = can_drop_root();
  std::vector<std::string> not_run;
  for (const WritingCommand& command : kWritingCommands) {
    for (const RefusedCase& c : cases) {
      if ((c.needs_root && !root) || (c.as_unprivileged_user && !unprivileged_possible) ||
          (!c.setting.empty() && !setting_is_on(c.setting))) {
        not_run.push_back(command.what + ": " + c.what);
        continue;
      }
      SCOPED_TRACE(command.what + ": " + c.what);
      testing::TempDir dir;
      fs::permissions(dir.path(), static_cast<fs::perms>(0755));
      command.prepare(dir);
      c.prepare(dir, dir / plain_output(command));
      const std::map<std::string, std::string> before = snapshot(dir.path());

      const CliRun run = run_cli(command.args(plain_output(command)), dir.path(),
                                 c.as_unprivileged_user ? drop_root : std::function<bool()>());
      expect_one_report_with_cause(run, c.error_number);
      EXPECT_EQ(snapshot(dir.path()), before);
    }
  }
  return not_run;
}

TEST(OutputFiles, EveryCommandIsRefusedWhereCreateOrTruncateIsAndChangesNothing) {
  const std::vector<RefusedCase> cases = {
      {.what = "a chain of links longer than the system follows",
       .prepare =
           [](const testing::TempDir&, const fs::path& output) {
             const fs::path folder = output.parent_path();
             testing::write_file(folder / "target", "OLD");
             ASSERT_EQ(::chmod((folder / "target").c_str(), 0600), 0);
             // Each step goes through d, itself a link.
             fs::create_symlink(".", folder / "d");
             for (int i = 1; i <= 20; ++i) {
               fs::create_symlink("d/l" + std::to_string(i + 1), folder / ("l" + std::to_string(i)));
             }
             fs::create_symlink("d/target", folder / "l21");
             fs::remove(output);
             fs::create_symlink("d/l1", output);
           },
       .error_number = ELOOP},
      {.what = "a link to itself",
       .prepare =
           [](const testing::TempDir&, const fs::path& output) {
             fs::remove(output);
             fs::create_symlink(output.filename(), output);
           },
       .error_number = ELOOP},
      {.what = "a write-protected file, for an unprivileged user",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chmod(output.c_str(), 0444), 0);
             ASSERT_EQ(::chmod(output.parent_path().c_str(), 0777), 0);
           },
       .error_number = EACCES,
       .as_unprivileged_user = true},
      // Its owner could replace it whole, but create-or-truncate refuses it.
      {.what = "the unprivileged user's own write-protected file, in a folder it may write",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chmod(output.c_str(), 0444), 0);
             ASSERT_EQ(::chown(output.c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(::chmod(output.parent_path().c_str(), 0777), 0);
           },
       .error_number = EACCES,
       .as_unprivileged_user = true,
       .needs_root = true},
  };
  const std::vector<std::string> not_run = expect_every_command_refused(cases);
  if (!not_run.empty()) {
    GTEST_SKIP() << "cannot run as root and as an unprivileged user here; not run:" << listed(not_run);
  }
}

// Only where the system protects sticky folders shared by all users.
TEST(OutputFiles, InAStickyFolderAnotherUsersLinkOrFileIsRefusedAsTheSystemRefusesIt) {
  const std::vector<RefusedCase> cases = {
      {.what = "another user's link in a sticky folder",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             dir.write("chosen", "CHOSEN");
             ASSERT_EQ(::chmod(output.parent_path().c_str(), 01777), 0);
             fs::remove(output);
             fs::create_symlink(dir / "chosen", output);
             ASSERT_EQ(::lchown(output.c_str(), kNobody, kNobody), 0);
           },
       .error_number = EACCES,
       .needs_root = true,
       .setting = "protected_symlinks"},
      {.what = "another user's file in a sticky folder",
       .prepare =
           [](const testing::TempDir& dir, const fs::path& output) {
             write_old(dir, output);
             ASSERT_EQ(::chown(output.c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(::chmod(output.parent_path().c_str(), 01777), 0);
           },
       .error_number = EACCES,
       .needs_root = true,
       .setting = "protected_regular"},
  };
  const std::vector<std::string> not_run = expect_every_command_refused(cases);
  if (!not_run.empty()) {
    GTEST_SKIP() << "needs root and the system's protection of sticky folders, off here; not run:"
                 << listed(not_run);
  }
}

// Puts a file of another user at `path` in one step, as that user's own
// program would: made beside it, then renamed into place.
void place_other_users_file(const fs::path& path, const std::string& content) {
  const fs::path made = path.parent_path() / "being-made";
  testing::write_file(made, content);
  ASSERT_EQ(::chmod(made.c_str(), 0600), 0);
  ASSERT_EQ(::chown(made.c_str(), kNobody, kNobody), 0);
  fs::rename(made, path);
}

// Whether new files in `folder` can be made without a name until complete.
bool takes_nameless_files(const fs::path& folder) {
  const int probe = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (probe < 0) return false;
  ::close(probe);
  return true;
}

// Moments while a new output is written when another program may put
// something at its name: just after the program found the name free, and
// as the new file is being made (where it has no name until complete).
struct Moment {
  std::string what;
  std::function<testing::PathCall(const fs::path& output)> call;
  testing::AtCall when;
  bool nameless = false;
};

const Moment kMomentsOfANewOutput[] = {
    {"after the look at the name", [](const fs::path& output) { return testing::look_at(output.string()); },
     testing::AtCall::kAfter},
    {"as the new file is made", [](const fs::path&) { return testing::open_of(".", O_TMPFILE); },
     testing::AtCall::kBefore, true},
};

// Whatever another program puts at a new output's name while the program
// writes it is an existing output, never replaced by the new file: another
// user's file, or a link to another user's private file, is written whole
// with its owner and mode kept; a link to a missing file leads the new file
// to where it points, and stays.
TEST(OutputFiles, WhatAppearsAtANewOutputsNameIsAnExistingOutputAndNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of another user";
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct Case {
    std::string what;
    std::function<void(const testing::TempDir&)> appear;
    std::string written;  // the file that receives the output
    uid_t owner;
    mode_t mode;
  };
  const Case cases[] = {
      {"another user's file",
       [](const testing::TempDir& dir) { place_other_users_file(dir / "out.json", "THEIRS"); }, "out.json",
       kNobody, 0600},
      {"a link to another user's private file",
       [](const testing::TempDir& dir) {
         fs::create_symlink("private", dir / "link");
         fs::rename(dir / "link", dir / "out.json");
       },
       "private", kNobody, 0600},
      {"a link to a missing file",
       [](const testing::TempDir& dir) {
         fs::create_symlink("missing", dir / "link");
         fs::rename(dir / "link", dir / "out.json");
       },
       "missing", 0, static_cast<mode_t>(0666 & ~mask)},
  };
  const std::string expected = output_of(kWritingCommands.front());
  for (const Moment& moment : kMomentsOfANewOutput) {
    for (const Case& c : cases) {
      SCOPED_TRACE(moment.what + ": " + c.what);
      testing::TempDir dir;
      if (moment.nameless && !takes_nameless_files(dir.path())) continue;
      ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
      dir.write("in.scb", kSource);
      place_other_users_file(dir / "private", "PRIVATE");
      const fs::path output = dir / "out.json";
      // parse looks at its output only to write it.
      const std::optional<pid_t> pid =
          testing::start_cli_acting_at_call({"parse", "in.scb", "-o", output.string()}, dir.path(),
                                            moment.call(output), moment.when, [&](pid_t) { c.appear(dir); });
      if (!pid) GTEST_SKIP() << "cannot trace a child process here";
      const int wait_status = testing::wait_for(*pid);
      EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << wait_status;
      EXPECT_EQ(dir.read(c.written), expected);
      struct stat status {};
      ASSERT_EQ(::stat((dir / c.written).c_str(), &status), 0);
      EXPECT_EQ(status.st_uid, c.owner);
      EXPECT_EQ(status.st_mode & 07777, c.mode);
      EXPECT_EQ(fs::is_symlink(output), c.written != "out.json");
      EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.json", "private", c.written}));
    }
  }
}

// A link that another user puts at a new output's name, in a sticky folder
// that all may write, just after the program found the name free: the
// system would not follow it for this program, nor a link of the program's
// own that leads to it, so the program refuses it too and makes nothing.
TEST(OutputFiles, AnotherUsersLinkThatAppearsInAStickyFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make links of another user";
  if (!setting_is_on("protected_symlinks")) {
    GTEST_SKIP() << "the system's protection of links in sticky folders is off here";
  }
  struct Case {
    std::string what;
    std::function<void(const testing::TempDir&, const fs::path& output)> appear;
  };
  const auto others_link = [](const fs::path& from, const fs::path& to) {
    fs::create_symlink(to, from);
    ASSERT_EQ(::lchown(from.c_str(), kNobody, kNobody), 0);
  };
  const Case cases[] = {
      {"another user's link",
       [&](const testing::TempDir& dir, const fs::path& output) { others_link(output, dir / "chosen"); }},
      {"the program's own link to another user's link",
       [&](const testing::TempDir& dir, const fs::path& output) {
         others_link(dir / "theirs", dir / "chosen");
         fs::create_symlink("theirs", output);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    dir.write("in.scb", kSource);
    const fs::path output = dir / "out.json";
    std::map<std::string, std::string> before;
    const std::optional<pid_t> pid = testing::start_cli_acting_at_call(
        {"parse", "in.scb", "-o", output.string()}, dir.path(), testing::look_at(output.string()),
        testing::AtCall::kAfter, [&](pid_t) {
          c.appear(dir, output);
          before = snapshot(dir.path());
        });
    if (!pid) GTEST_SKIP() << "cannot trace a child process here";
    const int wait_status = testing::wait_for(*pid);
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 1) << wait_status;
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_FALSE(fs::exists(dir / "chosen"));
  }
}

// An output that becomes a named pipe just before it is opened: the open
// waits for a reader, and an ending signal must still end the program.
TEST(OutputFiles, AnEndingSignalEndsTheProgramWhileItsOutputThatBecameAPipeWaitsForAReader) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    const std::string output = dir.write("out.html", "OLD").string();
    const std::optional<pid_t> pid =
        testing::start_cli_acting_at_call({"build", "in.scb", "-o", output}, dir.path(),
                                          testing::open_of(output), testing::AtCall::kBefore, [&](pid_t) {
                                            fs::remove(output);
                                            ASSERT_EQ(::mkfifo(output.c_str(), 0644), 0);
                                          });
    if (!pid) GTEST_SKIP() << "cannot trace a child process here";
    ::kill(*pid, signal_number);
    int wait_status = 0;
    for (int waited_ms = 0; waited_ms < 10'000 && ::waitpid(*pid, &wait_status, WNOHANG) == 0;
         waited_ms += 10) {
      ::usleep(10'000);
    }
    if (::waitpid(*pid, &wait_status, WNOHANG) == 0) {
      ADD_FAILURE() << "the signal did not end the program";
      // A reader lets the open finish, and the held signal then ends it.
      const int reader = ::open(output.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      wait_status = testing::wait_for(*pid);
      ::close(reader);
    }
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number) << wait_status;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(output)));
  }
}

// The signal comes the moment the new output is made, before it is
// complete: nothing of it may stay.
TEST(OutputFiles, SigTermJustAfterANewOutputIsMadeLeavesNoFile) {
  testing::TempDir dir;
  if (!takes_nameless_files(dir.path())) GTEST_SKIP() << "no file without a name can be made here";
  dir.write("in.scb", kSource);
  const std::string output = (dir / "out.html").string();
  const std::optional<pid_t> pid = testing::start_cli_acting_at_call(
      {"build", "in.scb", "-o", output}, dir.path(), testing::open_of(".", O_TMPFILE),
      testing::AtCall::kAfter, [](pid_t traced) { ::kill(traced, SIGTERM); });
  if (!pid) GTEST_SKIP() << "cannot trace a child process here";
  const int wait_status = testing::wait_for(*pid);
  EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == SIGTERM) << wait_status;
  EXPECT_EQ(names_below(dir.path()), std::set<std::string>{"in.scb"});
}

// Reads a FIFO to its end on a thread of its own, which already waits in
// its open when the object is made.
class FifoReader {
 public:
  explicit FifoReader(fs::path path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
    thread_ = std::thread([this] {
      thread_id_ = ::gettid();
      const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
      opened_ = true;
      char buffer[1 << 16];
      ssize_t n = 0;
      while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) content_.append(buffer, n);
      if (fd >= 0) ::close(fd);
      // A reader that never reads lets a writer that opens the pipe again
      // go on, instead of waiting for ever.
      spare_reader_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    });
    while (thread_id_ == 0) std::this_thread::yield();
    const std::string in_open = std::to_string(SYS_openat) + " ";
    const std::string call = "/proc/self/task/" + std::to_string(thread_id_) + "/syscall";
    while (!testing::read_file(call).starts_with(in_open)) std::this_thread::yield();
  }
  ~FifoReader() { take(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Everything read, once every writer is done.
  std::string take() {
    if (!thread_.joinable()) return content_;
    if (!opened_) {
      // Nobody wrote: a writer of our own lets the reader open and end.
      const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
      while (!opened_) std::this_thread::yield();
      ::close(fd);
    }
    thread_.join();
    if (spare_reader_ >= 0) ::close(spare_reader_);
    return content_;
  }

 private:
  fs::path path_;
  int spare_reader_ = -1;
  std::atomic<pid_t> thread_id_ = 0;
  std::atomic<bool> opened_ = false;
  std::string content_;
  std::thread thread_;
};

// How many times `watch` saw its file closed by a writer. The opens watched
// too keep the system from merging two such closes into one event.
int closes_by_writers(int watch) {
  alignas(inotify_event) char buffer[4096];
  int closes = 0;
  ssize_t length = 0;
  while ((length = ::read(watch, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_CLOSE_WRITE) ++closes;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return closes;
}

// The pipe is opened once: an open before the one that writes would give the
// waiting reader an end and nothing, and then wait for another reader.
TEST(OutputFiles, AFifoAsOutputIsOpenedOnceAndGivesItsWaitingReaderTheWholeOutput) {
  for (const WritingCommand& command : kWritingCommands) {
    SCOPED_TRACE(command.what);
    const std::string expected = output_of(command);
    testing::TempDir dir;
    command.prepare(dir);
    const fs::path output = dir / plain_output(command);
    fs::remove(output);
    FifoReader reader(output);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, output.c_str(), IN_OPEN | IN_CLOSE_WRITE), 0);
    const CliRun run = run_cli(command.args(plain_output(command)), dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // Counted before the reader is taken, which may open the pipe itself.
    EXPECT_EQ(closes_by_writers(watch), 1);
    EXPECT_EQ(reader.take(), expected);
    ::close(watch);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(output)));
  }
}

// Adds to the file `path` until the file system has no room left.
void fill_up(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const std::string block(4096, 'f');
  while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) ::close(fd);
}

constexpr int kCannotMount = 77;
constexpr int kNotAllRun = 78;

// Runs `checks` in a child of this test with mounts of its own, which
// `mount_all` makes (false when it cannot): no one else sees them, and they
// go away with the child. `checks` tells whether it could run every case.
// Gives the child's exit status: 0 when every check ran and passed,
// kCannotMount when mounting is not possible here, kNotAllRun when the
// checks that ran passed but some could not run.
int with_private_mounts(const std::function<bool()>& mount_all, const std::function<bool()>& checks) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        !mount_all()) {
      ::_exit(kCannotMount);
    }
    const bool all_run = checks();
    ::_exit(::testing::Test::HasFailure() ? 1 : all_run ? 0 : kNotAllRun);
  }
  const int wait_status = testing::wait_for(pid);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

TEST(OutputFiles, AFullDiskFailsTheWriteWithItsCauseAndLeavesTheOldOutputWhole) {
  testing::TempDir dir;
  dir.write("in.scb", testing::kSource);
  const fs::path disk = dir / "disk";
  fs::create_directory(disk);
  const int status = with_private_mounts(
      [&] { return ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,nr_inodes=3") == 0; },
      [&] {
        // No free inode, no free block: the old output and the filling take them.
        testing::write_file(disk / "out.json", "OLD");
        fill_up(disk / "fill");
        for (const char* command : {"parse", "build"}) {
          SCOPED_TRACE(command);
          const CliRun replaced = run_cli({command, "in.scb", "-o", "disk/out.json"}, dir.path());
          expect_one_report_with_cause(replaced, ENOSPC);
          EXPECT_EQ(dir.read("disk/out.json"), "OLD");
          EXPECT_EQ(names_below(disk), (std::set<std::string>{"out.json", "fill"}));
        }
        // A new output finds a free inode but no room: no file is left.
        fs::remove(disk / "out.json");
        fill_up(disk / "fill");
        const CliRun created = run_cli({"build", "in.scb", "-o", "disk/new.html"}, dir.path());
        expect_one_report_with_cause(created, ENOSPC);
        EXPECT_EQ(names_below(disk), (std::set<std::string>{"fill"}));
        return true;
      });
  if (status == kCannotMount) GTEST_SKIP() << "cannot mount a small file system here";
  EXPECT_EQ(status, 0) << "see the failures above, from the child";
}

// Outputs that mounts place: each is written where its path leads, in place
// where a whole replacement cannot be made.
TEST(OutputFiles, OutputsThatMountsPlaceAreWrittenWhereTheirPathsLead) {
  testing::TempDir dir;
  dir.write("in.scb", testing::kSource);
  const CliRun reference = run_cli({"build", "in.scb", "-o", "reference.html"}, dir.path());
  ASSERT_EQ(reference.status, 0) << reference.err;
  const std::string page = dir.read("reference.html");
  for (const char* name : {"bound.html", "point.html", "writable.html", "overmounted/out.html"}) {
    dir.write(name, "OLD");
  }
  for (const char* folder : {"read-only", "first", "second"}) fs::create_directory(dir / folder);
  int through_descriptor = -1;
  bool same_inode = false;
  const int status = with_private_mounts(
      [&] {
        const auto bind = [&](const char* from, const char* to) {
          return ::mount((dir / from).c_str(), (dir / to).c_str(), nullptr, MS_BIND, nullptr) == 0;
        };
        const auto tmpfs = [&](const char* folder) {
          return ::mount("tmpfs", (dir / folder).c_str(), "tmpfs", 0, "size=64k") == 0;
        };
        if (!bind("bound.html", "point.html") || !tmpfs("read-only")) return false;
        dir.write("read-only/out.html", "");
        if (!bind("writable.html", "read-only/out.html") ||
            ::mount(nullptr, (dir / "read-only").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
          return false;
        }
        // Left open for the program, then hidden under a folder of the same name.
        through_descriptor = ::open((dir / "overmounted/out.html").c_str(), O_RDWR);
        if (through_descriptor < 0 || !tmpfs("overmounted")) return false;
        dir.write("overmounted/out.html", "DECOY");
        // Two new file systems number their first files alike.
        if (!tmpfs("first") || !tmpfs("second")) return false;
        dir.write("first/out.html", "OLD");
        dir.write("second/base.json", "OLD");
        same_inode = inode_of(dir / "first/out.html") == inode_of(dir / "second/base.json");
        return true;
      },
      [&] {
        struct Case {
          std::string what;
          std::vector<std::string> args;
          std::function<void()> check;
          bool possible = true;
        };
        const Case cases[] = {
            {"an output that is a mount point",
             {"build", "in.scb", "-o", "point.html"},
             [&] {
               EXPECT_EQ(dir.read("point.html"), page);
               EXPECT_EQ(dir.read("bound.html"), page);
             }},
            {"a writable file mounted into a read-only folder",
             {"build", "in.scb", "-o", "read-only/out.html"},
             [&] { EXPECT_EQ(dir.read("writable.html"), page); }},
            {"a descriptor's file whose folder another one hides",
             {"build", "in.scb", "-o", "/dev/fd/" + std::to_string(through_descriptor)},
             [&] {
               EXPECT_EQ(testing::read_file("/proc/self/fd/" + std::to_string(through_descriptor)), page);
               EXPECT_EQ(dir.read("overmounted/out.html"), "DECOY");
             }},
            {"two files on two file systems with the same inode number",
             {"build", "in.scb", "-o", "first/out.html", "--base-json", "second/base.json"},
             [&] {
               EXPECT_EQ(dir.read("first/out.html"), page);
               EXPECT_EQ(dir.read("second/base.json").rfind("{", 0), 0u);
             },
             same_inode},
        };
        for (const Case& c : cases) {
          if (!c.possible) continue;
          SCOPED_TRACE(c.what);
          const CliRun run = run_cli(c.args, dir.path());
          EXPECT_EQ(run.status, 0) << run.err;
          c.check();
        }
        return same_inode;
      });
  if (status == kCannotMount) GTEST_SKIP() << "cannot mount file systems here";
  if (status == kNotAllRun) {
    GTEST_SKIP() << "new file systems number their files apart here; not run: two files with the same inode "
                    "number";
  }
  EXPECT_EQ(status, 0) << "see the failures above, from the child";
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
  const fs::path project = testing::make_project(dir, "P", testing::kBigFigureSidecar);
  dir.write("P/big.png", std::string(30'000'000, 'x'));
  dir.write("P/P.html", "previous page");
  fs::create_directory(dir / "trees");
  const std::set<std::string> before = names_below(project);
  const std::set<std::string> inputs = {"input.scb", "big.png"};
  const bool nameless_files = takes_nameless_files(project);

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
          // The new page has no name while it is written.
          if (nameless_files) {
            EXPECT_EQ(names_below(project), before);
          }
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

// The descriptor of the new file without a name that the program makes when
// it runs `args` in `dir`, through which it links the file (by
// /proc/self/fd); the same in every run alike. None where no such file is
// made.
std::optional<long> nameless_file_descriptor(const std::vector<std::string>& args, const fs::path& dir) {
  if (!takes_nameless_files(dir)) return std::nullopt;
  long descriptor = -1;
  const std::optional<pid_t> pid = testing::start_cli_acting_at_call(
      args, dir, testing::open_of(".", O_TMPFILE), testing::AtCall::kAfter, [&](pid_t traced) {
        __ptrace_syscall_info info{};
        ::ptrace(PTRACE_GET_SYSCALL_INFO, traced, sizeof info, &info);
        descriptor = static_cast<long>(info.exit.rval);
      });
  if (!pid) return std::nullopt;
  testing::wait_for(*pid);
  return descriptor;
}

testing::PathCall linking_of(long descriptor) {
  return {SYS_linkat, "/proc/self/fd/" + std::to_string(descriptor)};
}

// Another user who owns the folders on the way to an existing output of
// theirs changes them once the program has found the output: a folder on
// the way swapped for a link to a private folder of root's, or the output
// swapped for a file of root's. The output is still replaced only in the
// folder where it was found, and only the file found gets its owner and
// mode: root's file keeps its own, whole or replaced.
TEST(OutputFiles, AnExistingOutputIsReplacedOnlyWhereItWasFoundWhateverIsSwappedAfterwards) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make folders of another user";
  const fs::path output = "a/sub/out.html";
  const std::vector<std::string> args = {"build", "in.scb", "-o", output.string()};
  const auto prepare = [](const testing::TempDir& dir) {
    dir.write("in.scb", kSource);
    fs::create_directories(dir / "a/sub");
    const fs::path theirs = dir.write("a/sub/out.html", "THEIRS");
    for (const fs::path& path : {dir / "a", dir / "a/sub", theirs}) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(theirs.c_str(), 04777), 0);
    fs::create_directory(dir / "private");
    ASSERT_EQ(::chmod(dir.write("private/out.html", "ROOT'S").c_str(), 0600), 0);
  };
  struct Swap {
    std::string what;
    std::function<void(const testing::TempDir&)> act;
    // The file that ends up with the new content, and where root's file is
    // left alone, if it is.
    std::string written;
    uid_t owner;
    mode_t mode;
    std::string roots_file;
  };
  const Swap swaps[] = {
      {"a folder on the way for a link",
       [](const testing::TempDir& dir) {
         fs::rename(dir / "a/sub", dir / "a/sub.gone");
         fs::create_symlink(dir / "private", dir / "a/sub");
         ASSERT_EQ(::lchown((dir / "a/sub").c_str(), kNobody, kNobody), 0);
       },
       "a/sub.gone/out.html", kNobody, 04777, "private/out.html"},
      {"the output for root's file",
       [](const testing::TempDir& dir) { fs::rename(dir / "private/out.html", dir / "a/sub/out.html"); },
       "a/sub/out.html", 0, 0600, ""},
  };
  testing::TempDir probe;
  prepare(probe);
  const std::optional<long> new_file = nameless_file_descriptor(args, probe.path());
  std::vector<Moment> moments = {
      // The last look of earlier writers, by the output's full path.
      {"after the look by its full path",
       [](const fs::path& path) { return testing::look_at(fs::absolute(path).string()); },
       testing::AtCall::kAfter},
      {"after the look at its name in its folder",
       [](const fs::path& path) { return testing::open_of(path.filename().string(), O_PATH); },
       testing::AtCall::kAfter},
  };
  if (new_file) {
    moments.push_back({"as the new file is made",
                       [](const fs::path&) { return testing::open_of(".", O_TMPFILE); },
                       testing::AtCall::kAfter});
    moments.push_back({"as the new file is named", [&](const fs::path&) { return linking_of(*new_file); },
                       testing::AtCall::kAfter});
  }
  const std::string expected = output_of(kWritingCommands[1]);
  for (const Moment& moment : moments) {
    for (const Swap& swap : swaps) {
      SCOPED_TRACE(moment.what + ": " + swap.what);
      testing::TempDir dir;
      prepare(dir);
      const std::optional<ino_t> roots_inode = inode_of(dir / "private/out.html");
      std::optional<pid_t> pid;
      try {
        pid = testing::start_cli_acting_at_call(args, dir.path(), moment.call(dir / output), moment.when,
                                                [&](pid_t) { swap.act(dir); });
      } catch (const std::runtime_error&) {
        // The earlier writers' moment, which this one does not have.
        if (&moment == &moments.front()) continue;
        throw;
      }
      if (!pid) GTEST_SKIP() << "cannot trace a child process here";
      const int wait_status = testing::wait_for(*pid);
      EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << wait_status;
      EXPECT_EQ(dir.read(swap.written), expected);
      EXPECT_EQ(owner_of(dir / swap.written), swap.owner);
      EXPECT_EQ(mode_of(dir / swap.written), swap.mode);
      EXPECT_EQ(names_below((dir / swap.written).parent_path()), std::set<std::string>{"out.html"});
      if (!swap.roots_file.empty()) {
        EXPECT_EQ(dir.read(swap.roots_file), "ROOT'S");
        EXPECT_EQ(inode_of(dir / swap.roots_file), roots_inode);
        EXPECT_EQ(owner_of(dir / swap.roots_file), 0u);
        EXPECT_EQ(mode_of(dir / swap.roots_file), 0600u);
      }
    }
  }
}

// Another user's file that appears at a new output's name once the program
// has looked is replaced whole, not rewritten in place, and keeps its owner
// and mode.
TEST(OutputFiles, AnotherUsersFileThatAppearsAtANewOutputsNameIsReplacedWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of another user";
  const std::string expected = output_of(kWritingCommands.front());
  for (const Moment& moment : kMomentsOfANewOutput) {
    SCOPED_TRACE(moment.what);
    testing::TempDir dir;
    if (moment.nameless && !takes_nameless_files(dir.path())) continue;
    dir.write("in.scb", kSource);
    const fs::path output = dir / "out.json";
    std::optional<ino_t> appeared;
    const std::optional<pid_t> pid = testing::start_cli_acting_at_call(
        {"parse", "in.scb", "-o", output.string()}, dir.path(), moment.call(output), moment.when, [&](pid_t) {
          place_other_users_file(output, "THEIRS");
          ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
          appeared = inode_of(output);
        });
    if (!pid) GTEST_SKIP() << "cannot trace a child process here";
    const int wait_status = testing::wait_for(*pid);
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << wait_status;
    EXPECT_EQ(dir.read("out.json"), expected);
    EXPECT_NE(inode_of(output), appeared);
    EXPECT_EQ(owner_of(output), kNobody);
    EXPECT_EQ(mode_of(output), 0640u);
    EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.json"}));
  }
}

// A chain of links made at a new output's name once the program has looked:
// every link the system follows counts, those it follows for folders on the
// way too, so the program writes through as many links as the system
// follows and refuses, with the system's reason and making nothing, a chain
// the system refuses as a loop. A name that ends in a slash is no file.
TEST(OutputFiles, LinksToANewOutputCountAsTheSystemCountsThem) {
  struct Case {
    std::string what;
    std::string output;
    std::function<void(const testing::TempDir&)> chain;
    int error_number;  // 0 where the output is written to `missing`
  };
  // Links 1..`links` - 1 lead to the next, reached through `via`; the last
  // one leads to `missing`.
  const auto chain_of = [](int links, const std::string& via) {
    return [=](const testing::TempDir& dir) {
      for (int link = 1; link <= links; ++link) {
        const std::string next = link == links ? "missing" : via + "l" + std::to_string(link + 1);
        fs::create_symlink(next, dir / ("l" + std::to_string(link)));
      }
      fs::rename(dir / "l1", dir / "out.json");
    };
  };
  const Case cases[] = {
      {"40 links", "out.json", chain_of(40, ""), 0},
      {"41 links", "out.json", chain_of(41, ""), ELOOP},
      {"26 links, each but the first through a link to their folder (51 in all)", "out.json",
       [&](const testing::TempDir& dir) {
         fs::create_directory_symlink(".", dir / "self");
         chain_of(26, "self/")(dir);
       },
       ELOOP},
      {"a name that ends in a slash", "page.json/", [](const testing::TempDir&) {}, EISDIR},
  };
  const std::string expected = output_of(kWritingCommands.front());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    std::map<std::string, std::string> before;
    const std::optional<pid_t> pid =
        testing::start_cli_acting_at_call({"parse", "in.scb", "-o", c.output}, dir.path(),
                                          testing::look_at(c.output), testing::AtCall::kAfter, [&](pid_t) {
                                            c.chain(dir);
                                            before = snapshot(dir.path());
                                          });
    if (!pid) GTEST_SKIP() << "cannot trace a child process here";
    const int wait_status = testing::wait_for(*pid);
    if (c.error_number == 0) {
      EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0) << wait_status;
      EXPECT_EQ(dir.read("missing"), expected);
      continue;
    }
    EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 1) << wait_status;
    EXPECT_EQ(snapshot(dir.path()), before);
    // The system's own answer.
    EXPECT_EQ(::open((dir / c.output).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666), -1);
    EXPECT_EQ(errno, c.error_number);
    const CliRun run = run_cli({"parse", "in.scb", "-o", c.output}, dir.path());
    expect_one_report_with_cause(run, c.error_number);
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

// The system's rule for links in sticky folders that all may write holds
// for a link at the last place only: another user's link to a folder on the
// way is followed, also when it is the last name of a link's text that leads
// to that folder.
TEST(OutputFiles, AnotherUsersLinkToAFolderOnTheWayIsFollowedInAStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make links of another user";
  if (!setting_is_on("protected_symlinks")) {
    GTEST_SKIP() << "the system's protection of links in sticky folders is off here";
  }
  const std::string expected = output_of(kWritingCommands.front());
  for (const char* output : {"theirs/out.json", "mine/out.json"}) {
    SCOPED_TRACE(output);
    testing::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    dir.write("in.scb", kSource);
    fs::create_directory(dir / "folder");
    fs::create_directory_symlink("folder", dir / "theirs");
    ASSERT_EQ(::lchown((dir / "theirs").c_str(), kNobody, kNobody), 0);
    fs::create_directory_symlink("theirs", dir / "mine");
    const CliRun run = run_cli({"parse", "in.scb", "-o", output}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::exists(dir / "folder/out.json") ? dir.read("folder/out.json") : "", expected);
  }
}

// Ctrl-C, SIGTERM or SIGHUP the moment an existing output's complete
// replacement gets its temporary name: the name goes with the program, and
// the output stays as it was.
TEST(OutputFiles, AnEndingSignalAsAnExistingOutputsReplacementIsNamedLeavesNoTemporaryName) {
  testing::TempDir probe;
  probe.write("in.scb", kSource);
  probe.write("out.html", "OLD");
  const std::vector<std::string> args = {"build", "in.scb", "-o", "out.html"};
  const std::optional<long> new_file = nameless_file_descriptor(args, probe.path());
  if (!new_file) GTEST_SKIP() << "no file without a name can be made, or no child traced, here";
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    dir.write("out.html", "OLD");
    const std::optional<pid_t> pid =
        testing::start_cli_acting_at_call(args, dir.path(), linking_of(*new_file), testing::AtCall::kAfter,
                                          [&](pid_t traced) { ::kill(traced, signal_number); });
    ASSERT_TRUE(pid);
    const int wait_status = testing::wait_for(*pid);
    EXPECT_TRUE(WIFSIGNALED(wait_status) && WTERMSIG(wait_status) == signal_number) << wait_status;
    EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.html"}));
    EXPECT_EQ(dir.read("out.html"), "OLD");
  }
}

// An open with at least `flags`.
bool is_open_with(const testing::TracedCall& call, int flags) {
  const auto wanted = static_cast<unsigned long long>(flags);
  return call.number == SYS_openat && (call.args[2] & wanted) == wanted;
}

// The open that makes a new file under a temporary name.
bool makes_temporary_name(const testing::TracedCall& call) {
  return is_open_with(call, O_CREAT | O_EXCL) && call.text(1).starts_with(".scb-");
}

// Where the file system takes no file without a name, and perhaps not the
// rename that keeps what is at the new name either, a new output is still
// published under its own name alone; another user's file that appears at
// the name meanwhile is an existing output, replaced keeping its owner and
// mode.
TEST(OutputFiles, WithoutNamelessFilesANewOutputIsPublishedUnderItsNameAlone) {
  const bool root = ::geteuid() == 0;
  const std::string expected = output_of(kWritingCommands.front());
  struct Case {
    std::string what;
    bool rename_keeping_the_name_fails;
    bool another_users_file_appears;
  };
  const Case cases[] = {
      {"no file without a name", false, false},
      {"nor the rename that keeps what is at the name", true, false},
      {"no file without a name, and another user's file appears", false, true},
      {"nor the rename, and another user's file appears", true, true},
  };
  std::vector<std::string> not_run;
  for (const Case& c : cases) {
    if (c.another_users_file_appears && !root) {
      not_run.push_back(c.what);
      continue;
    }
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    bool appeared = false;
    const std::optional<CliRun> run = testing::run_cli_deciding_calls(
        {"parse", "in.scb", "-o", "out.json"}, dir.path(),
        [&](const testing::TracedCall& call) -> std::optional<int> {
          if (call.result) return std::nullopt;
          if (is_open_with(call, O_TMPFILE)) return EOPNOTSUPP;
          if (c.rename_keeping_the_name_fails && call.number == SYS_renameat2 &&
              (call.args[4] & RENAME_NOREPLACE) != 0) {
            return EINVAL;
          }
          if (c.another_users_file_appears && !appeared && makes_temporary_name(call)) {
            place_other_users_file(dir / "out.json", "THEIRS");
            appeared = true;
          }
          return std::nullopt;
        });
    if (!run) GTEST_SKIP() << "cannot trace a child process and set its calls' results here";
    EXPECT_EQ(run->status, 0) << run->err;
    if (run->status != 0) continue;
    EXPECT_EQ(dir.read("out.json"), expected);
    EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.json"}));
    if (c.another_users_file_appears) {
      EXPECT_TRUE(appeared);
      EXPECT_EQ(owner_of(dir / "out.json"), kNobody);
      EXPECT_EQ(mode_of(dir / "out.json"), 0600u);
    }
  }
  if (!not_run.empty())
    GTEST_SKIP() << "needs root, to make files of another user; not run:" << listed(not_run);
}

// Where the file system cannot swap two names, an existing output is still
// replaced whole, keeping its owner and mode; another user's file put at
// its name before the new file goes there is an existing output of its own,
// replaced keeping that user's owner and mode, not the first file's.
TEST(OutputFiles, WithoutSwappingNamesAnExistingOutputIsReplacedOnlyWhileItsNameHoldsTheFileFound) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of another user";
  const std::string expected = output_of(kWritingCommands.front());
  for (const bool another_users_file_appears : {false, true}) {
    SCOPED_TRACE(another_users_file_appears ? "another user's file appears"
                                            : "the name keeps the file found");
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    const fs::path output = dir / "out.json";
    dir.write("out.json", "OLD");
    ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
    // The file that the new one must replace: the one found, or the one
    // that took its name.
    std::optional<ino_t> replaced = inode_of(output);
    bool swap_refused = false;
    const std::optional<CliRun> run = testing::run_cli_deciding_calls(
        {"parse", "in.scb", "-o", "out.json"}, dir.path(),
        [&](const testing::TracedCall& call) -> std::optional<int> {
          if (call.result || call.number != SYS_renameat2 || (call.args[4] & RENAME_EXCHANGE) == 0) {
            return std::nullopt;
          }
          if (another_users_file_appears && !swap_refused) {
            place_other_users_file(output, "THEIRS");
            replaced = inode_of(output);
          }
          swap_refused = true;
          return EINVAL;
        });
    if (!run) GTEST_SKIP() << "cannot trace a child process and set its calls' results here";
    EXPECT_TRUE(swap_refused);
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_EQ(dir.read("out.json"), expected);
    EXPECT_NE(inode_of(output), replaced);
    EXPECT_EQ(owner_of(output), another_users_file_appears ? kNobody : 0u);
    EXPECT_EQ(mode_of(output), another_users_file_appears ? 0600u : 0640u);
    EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.json"}));
  }
}

// What a full disk or a quota held back shows only when the new file is
// closed: the build fails with that cause and no name is left, whether the
// file had none or a temporary one.
TEST(OutputFiles, AFailedCloseOfANewOutputFailsTheBuildWithItsCauseAndPublishesNothing) {
  for (const bool nameless : {true, false}) {
    SCOPED_TRACE(nameless ? "a file without a name" : "a file with a temporary name");
    testing::TempDir dir;
    dir.write("in.scb", kSource);
    std::optional<unsigned long long> new_file;
    const std::optional<CliRun> run = testing::run_cli_deciding_calls(
        {"build", "in.scb", "-o", "out.html"}, dir.path(),
        [&](const testing::TracedCall& call) -> std::optional<int> {
          if (!call.result) {
            if (!nameless && is_open_with(call, O_TMPFILE)) return EOPNOTSUPP;
            return std::nullopt;
          }
          if ((is_open_with(call, O_TMPFILE) || makes_temporary_name(call)) && *call.result >= 0) {
            new_file = static_cast<unsigned long long>(*call.result);
          } else if (call.number == SYS_close && call.args[0] == new_file) {
            new_file.reset();
            return EDQUOT;
          }
          return std::nullopt;
        });
    if (!run) GTEST_SKIP() << "cannot trace a child process and set its calls' results here";
    expect_one_report_with_cause(*run, EDQUOT);
    EXPECT_EQ(names_below(dir.path()), std::set<std::string>{"in.scb"});
  }
}

// A call that gives a file a name.
bool names_a_file(const testing::TracedCall& call) {
  for (const long number : {SYS_linkat, SYS_link, SYS_renameat2, SYS_renameat, SYS_rename}) {
    if (call.number == static_cast<unsigned long long>(number)) return true;
  }
  return false;
}

// No signal can be caught after SIGKILL: the first name a new output gets
// must be its own, complete.
TEST(OutputFiles, SigKillJustAfterANewOutputGetsItsFirstNameLeavesNoTemporaryName) {
  const std::string expected = output_of(kWritingCommands[1]);
  testing::TempDir dir;
  dir.write("in.scb", kSource);
  const std::optional<CliRun> run =
      testing::run_cli_deciding_calls({"build", "in.scb", "-o", "out.html"}, dir.path(),
                                      [&](const testing::TracedCall& call) -> std::optional<int> {
                                        if (call.result && names_a_file(call)) ::kill(call.pid, SIGKILL);
                                        return std::nullopt;
                                      });
  if (!run) GTEST_SKIP() << "cannot trace a child process here";
  EXPECT_EQ(run->status, -1);
  EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.html"}));
  if (dir.exists("out.html")) {
    EXPECT_EQ(dir.read("out.html"), expected);
  }
}

// Run in a child: hides the process's own descriptors below /proc from it,
// in mounts of its own (the rest of /proc stays, which a sanitized build
// needs).
bool hide_own_descriptors() {
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", "/proc/self/fd", "tmpfs", 0, "size=4k") == 0;
}

// Without its descriptors in /proc a file that has no name is named by a
// call that needs a privilege, which root has.
TEST(OutputFiles, WithItsDescriptorsHiddenInProcRootStillWritesANewOutput) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to name a file without /proc";
  testing::TempDir dir;
  if (!takes_nameless_files(dir.path())) GTEST_SKIP() << "no file without a name can be made here";
  dir.write("in.scb", kSource);
  const std::string expected = output_of(kWritingCommands[1]);
  const CliRun run = run_cli({"build", "in.scb", "-o", "out.html"}, dir.path(), hide_own_descriptors);
  if (run.status == 127) GTEST_SKIP() << "cannot hide /proc/self/fd here";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(names_below(dir.path()), (std::set<std::string>{"in.scb", "out.html"}));
  if (run.status == 0) {
    EXPECT_EQ(dir.read("out.html"), expected);
  }
}

// Whether a create-or-truncate open of `path` by the unprivileged user, or
// by this process's user, succeeds: the system's own answer.
bool system_opens(const fs::path& path, bool as_unprivileged_user) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (as_unprivileged_user && !drop_root()) ::_exit(2);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ::_exit(fd >= 0 ? 0 : 1);
  }
  const int wait_status = testing::wait_for(pid);
  return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0;
}

// The system's rule for a link that is a path's last part, each of the
// conditions under which it follows one alone: the link is the user's own,
// its folder is not both sticky and writable by all, or the link and its
// folder have one owner. Such a link to a new output is followed.
TEST(OutputFiles, ALinkToANewOutputIsFollowedUnderEachConditionOfTheSystemsRule) {
  if (::geteuid() != 0 || !can_drop_root()) GTEST_SKIP() << "needs root and an unprivileged user";
  if (!setting_is_on("protected_symlinks")) {
    GTEST_SKIP() << "the system's protection of links in sticky folders is off here";
  }
  struct Case {
    std::string what;
    mode_t folder_mode;
    uid_t folder_owner;
    bool as_unprivileged_user;  // else as root
  };
  // The link is the unprivileged user's in each.
  const Case cases[] = {
      {"the user's own link in root's sticky folder that all may write", 01777, 0, true},
      {"another user's link in a sticky folder that not all may write", 01755, 0, false},
      {"the folder owner's link in a sticky folder that all may write", 01777, kNobody, false},
  };
  const std::string expected = output_of(kWritingCommands.front());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    fs::permissions(dir.path(), static_cast<fs::perms>(0755));
    dir.write("in.scb", kSource);
    fs::create_directory(dir / "links");
    fs::create_directory(dir / "targets");
    ASSERT_EQ(::chmod((dir / "targets").c_str(), 0777), 0);
    ASSERT_EQ(::chown((dir / "links").c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(::chmod((dir / "links").c_str(), c.folder_mode), 0);
    const fs::path link = dir / "links/out.json";
    fs::create_symlink(dir / "targets/made", link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    ASSERT_TRUE(system_opens(link, c.as_unprivileged_user));
    fs::remove(dir / "targets/made");

    const CliRun run = run_cli({"parse", "in.scb", "-o", "links/out.json"}, dir.path(),
                               c.as_unprivileged_user ? drop_root : std::function<bool()>());
    EXPECT_EQ(run.status, 0) << run.err;
    if (run.status != 0) continue;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dir.read("targets/made"), expected);
  }
}

}  // namespace
}  // namespace scriblon::cli
