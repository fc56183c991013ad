#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/error_chain.h"

namespace scriblon::cli {

// The new content of a file, written beside it and renamed over it once
// complete, so that the file is never seen half written. Where the file
// system allows, the new file has no name until it is complete; otherwise it
// has a short temporary name (whatever the target's length), which a signal
// that ends the process removes. Whatever is not put in place is removed.
class ReplacementFile {
 public:
  // `target` names the file in its real directory (no link as its last
  // component). `existing` is the regular file there, whose owner and
  // permissions the new file keeps, or null when there is none yet (the new
  // file then gets the usual permissions of a new file).
  ReplacementFile(const std::filesystem::path& target, const struct stat* existing);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Writes `content` and renames the complete file over the target. False
  // when the directory or the owner refuses the new file for a reason that
  // rewriting the target in place avoids (permissions, a directory entry
  // that cannot change, an owner that cannot be kept); an error for any other
  // failure, such as a full disk, with the target untouched.
  support::Result<bool> replace_with(std::string_view content);

 private:
  bool keep_owner_and_mode(const struct stat& existing);
  support::Result<bool> refused(int error_number);
  void discard();

  int directory_fd_ = -1;
  int fd_ = -1;
  int open_error_ = 0;  // why fd_ could not be made
  std::string target_name_;
  std::string temporary_name_;  // empty while the file has no name
};

}  // namespace scriblon::cli
