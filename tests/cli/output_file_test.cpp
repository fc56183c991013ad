#include "cli/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "cli_runner.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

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
  fs::permissions(dir / "target.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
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

}  // namespace
}  // namespace scriblon::cli
