#include "support/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scriblon::support {
namespace {

class FileIoTest : public testing::Test {
 protected:
  void SetUp() override {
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
  ASSERT_TRUE(write_file(path("a"), std::string("x\0y", 3)));
  EXPECT_EQ(read_file_bytes(path("a")).value(), std::string("x\0y", 3));
}

TEST_F(FileIoTest, MissingFileCarriesTheSystemText) {
  const auto result = read_file_text(path("missing"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), system_error_text(ENOENT));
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

TEST_F(FileIoTest, ReadingADirectoryFails) { EXPECT_FALSE(read_file_bytes(dir_.string())); }

}  // namespace
}  // namespace scriblon::support
