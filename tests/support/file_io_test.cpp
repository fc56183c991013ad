/*
 * Tests the file helpers in a temporary directory for each test, removed afterwards. Reads accept
 * only regular files up to kMaxReadBytes and report errors as ErrorChain messages. These are
 * system text for OS failures and fixed texts for non-regular files, a NUL in the path or
 * oversized input. read_file_text also demands valid UTF-8, and read_named_input_text additionally
 * reads from a FIFO.
 */
#include "support/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

namespace scriblon::support {
namespace {

class FileIoTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and different tests out of each other's
    // directories.
    dir_ = std::filesystem::temp_directory_path() /
           ("scriblon-file-io-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

TEST_F(FileIoTest, WriteThenReadGivesTheSameBytesAndTruncates) {
  ASSERT_TRUE(write_file(path("a"), "a much longer first content"));
  // The shorter second write must leave no bytes of the first, and the embedded NUL shows the
  // contents round-trip exactly.
  ASSERT_TRUE(write_file(path("a"), std::string("x\0y", 3)));
  EXPECT_EQ(read_file_bytes(path("a")).value(), std::string("x\0y", 3));
}

TEST_F(FileIoTest, MissingFileCarriesTheSystemText) {
  const auto result = read_file_text(path("missing"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), system_error_text(ENOENT));
  // The system text is the whole error, with no context layers added.
  EXPECT_TRUE(result.error().causes().empty());
}

TEST_F(FileIoTest, InvalidUtf8IsRefusedAsText) {
  ASSERT_TRUE(write_file(path("bad"), "ok \xFF"));
  EXPECT_TRUE(read_file_bytes(path("bad")));
  const auto result = read_file_text(path("bad"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), "stream did not contain valid UTF-8");
}

TEST_F(FileIoTest, WritingIntoAMissingDirectoryFails) {
  const auto result = write_file(path("no/such/dir.json"), "{}");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), system_error_text(ENOENT));
}

// None of these may block or read without end: a FIFO without a writer, an
// endless device, a link to one, a directory.
TEST_F(FileIoTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // The link resolves to an endless device, so following it unchecked would never finish.
  std::filesystem::create_symlink("/dev/urandom", path("random-link"));
  ASSERT_TRUE(write_file(path("regular"), "ok"));
  const std::pair<std::string, std::string> cases[] = {
      {path("fifo"), kNotRegularText},
      {"/dev/zero", kNotRegularText},
      {path("random-link"), kNotRegularText},
      {dir_.string(), system_error_text(EISDIR)},
      // The name up to the NUL is a file, but the path names none.
      {path("regular") + std::string(1, '\0') + ".txt", kNulInPathText},
  };
  for (const auto& [file, message] : cases) {
    // Both readers must refuse each path with the same message.
    for (const auto& read : {read_file_bytes, read_file_text}) {
      const auto result = read(file);
      ASSERT_FALSE(result) << file;
      EXPECT_EQ(result.error().message(), message) << file;
    }
  }
  EXPECT_EQ(read_file_text(path("regular")).value(), "ok");
}

TEST_F(FileIoTest, NamedInputsAreReadAsGivenUpToTheLimit) {
  // A FIFO is waited on until its writer comes.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // Opening the FIFO for writing waits for a reader, so the writer runs on its own thread.
  std::thread writer([this] { ASSERT_TRUE(write_file(path("fifo"), "from a pipe")); });
  EXPECT_EQ(read_named_input_text(path("fifo")).value(), "from a pipe");
  writer.join();

  // /dev/zero never ends, so the read stops at the limit and fails.
  const auto endless = read_named_input_text("/dev/zero");
  ASSERT_FALSE(endless);
  EXPECT_EQ(endless.error().message(), kTooLargeText);
  EXPECT_EQ(read_named_input_text(dir_.string()).error().message(), system_error_text(EISDIR));
  EXPECT_EQ(read_named_input_text(path("fifo") + std::string(1, '\0')).error().message(), kNulInPathText);
}

TEST_F(FileIoTest, RegularFilesAreBoundedByTheLimitToo) {
  // Sparse: it takes no room on disk, and is refused before any read.
  ASSERT_TRUE(write_file(path("sparse"), ""));
  // One byte over the limit; the size alone causes the refusal.
  ASSERT_EQ(::truncate(path("sparse").c_str(), static_cast<off_t>(kMaxReadBytes) + 1), 0);
  EXPECT_EQ(read_file_bytes(path("sparse")).error().message(), kTooLargeText);
  EXPECT_EQ(read_named_input_text(path("sparse")).error().message(), kTooLargeText);
}

}  // namespace
}  // namespace scriblon::support
