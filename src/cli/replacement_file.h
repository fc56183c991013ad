#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "cli/creation_place.h"
#include "support/error_chain.h"
#include "support/file_descriptor.h"

namespace scriblon::cli {

// What became of the new content.
enum class Placement {
  kPlaced,   // the file holds it
  kRefused,  // the existing file is to be rewritten in place instead
  // The name no longer holds what was found there (something came to a new
  // file's name, another file to an existing one's): to be looked at again.
  kNameTaken,
};

// The new content of a file, written beside it and put in place once
// complete, so that the file is never seen half written. Where the file
// system allows, the new file has no name until it is complete; otherwise it
// has a short temporary name (whatever the target's length), which a signal
// that ends the process removes. Whatever is not put in place is removed.
class ReplacementFile {
 public:
  // The file at `place`: a new one, with the usual permissions of a new file,
  // or the replacement of the regular file present there, whose owner and
  // permissions it keeps.
  explicit ReplacementFile(CreationPlace place);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Writes `content` and puts the complete file in place, in the held folder:
  // in place of an existing target only while its name holds that very file
  // (kNameTaken otherwise), and for a new one given its name only while
  // nothing is there, so that nothing is ever replaced. kRefused when the
  // directory or the owner refuses the replacement of an existing file for a
  // reason that rewriting it in place avoids (permissions, a directory entry
  // that cannot change, an owner that cannot be kept); an error for any other
  // failure, such as a full disk, with the target untouched.
  support::Result<Placement> replace_with(std::string_view content);

 private:
  void open_new_file();
  support::Result<Placement> link_unnamed_file();
  support::Result<Placement> put_over_existing();
  bool keep_owner_and_mode(const struct stat& existing);
  bool holds_found_file(const char* name) const;
  support::Result<Placement> refused(int error_number);
  support::Result<Placement> name_taken();
  support::Result<Placement> failed(int error_number);
  void forget_temporary_name();
  void discard();

  support::FileDescriptor directory_;
  std::string target_name_;
  std::optional<struct stat> existing_;  // none for a new file
  int fd_ = -1;
  int open_error_ = 0;          // why fd_ could not be made
  std::string temporary_name_;  // empty while the file has no name
};

}  // namespace scriblon::cli
