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

  // False when the directory takes no new file, or the existing owner cannot
  // be kept: the target is then rewritten in place.
  bool is_open() const { return fd_ >= 0; }

  support::Result<void> write(std::string_view content);

  // Renames the complete file over the target. False when the directory
  // refuses that (the target is then rewritten in place); an error when the
  // file could not be completed.
  support::Result<bool> put_in_place();

 private:
  bool keep_owner_and_mode(const struct stat& existing);
  void discard();

  int directory_fd_ = -1;
  int fd_ = -1;
  std::string target_name_;
  std::string temporary_name_;  // empty while the file has no name
};

}  // namespace scriblon::cli
