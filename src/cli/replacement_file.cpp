#include "cli/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "cli/signal_cleanup.h"
#include "support/file_io.h"

namespace scriblon::cli {
namespace {

constexpr int kNameAttempts = 100;

std::uint64_t random_bits() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  // Without a random source the clock still differs from one attempt to the next.
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_nsec) * 1000003u ^ static_cast<std::uint64_t>(now.tv_sec) ^
         static_cast<std::uint64_t>(::getpid()) << 32;
}

// 11 bytes, so it fits wherever the target's own name fits.
std::string random_temporary_name() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uint64_t bits = random_bits();
  std::string name = ".scb-";
  for (int i = 0; i < 6; ++i) {
    name += kAlphabet[bits % (sizeof kAlphabet - 1)];
    bits /= sizeof kAlphabet - 1;
  }
  return name;
}

// Gives a fresh temporary name with `make_name(name)`, a call that makes that
// name in the directory or fails with errno set. The name is removed on a
// signal from the moment it exists. None when no name could be made.
template <typename MakeName>
std::optional<std::string> make_temporary_name(int directory_fd, MakeName make_name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = random_temporary_name();
    const EndingSignalsHeld held;
    if (make_name(name.c_str())) {
      remove_name_on_signal(directory_fd, name.c_str());
      return name;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Gives the open file `fd`, which has no name, the name `name` in the
// directory `directory_fd`; fails with errno set, EEXIST when the name is
// taken.
bool link_open_file(int fd, int directory_fd, const char* name) {
  // Through /proc any user may name the file; AT_EMPTY_PATH also works
  // without /proc but needs a privilege.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), directory_fd, name, AT_SYMLINK_FOLLOW) == 0 ||
         (errno == ENOENT && ::linkat(fd, "", directory_fd, name, AT_EMPTY_PATH) == 0);
}

// Renames `from` to `to` in the directory `directory_fd` unless `to` is
// taken (EEXIST then).
bool rename_without_replacing(int directory_fd, const char* from, const char* to) {
  if (::renameat2(directory_fd, from, directory_fd, to, RENAME_NOREPLACE) == 0) return true;
  // A file system without that rename: a second name, then the first goes.
  if (errno != EINVAL || ::linkat(directory_fd, from, directory_fd, to, 0) != 0) return false;
  ::unlinkat(directory_fd, from, 0);
  return true;
}

}  // namespace

ReplacementFile::ReplacementFile(CreationPlace place)
    : directory_(std::move(place.folder)), target_name_(std::move(place.name)), existing_(place.present) {
  open_new_file();
  if (fd_ >= 0 && existing_ && !keep_owner_and_mode(*existing_)) {
    open_error_ = errno;
    discard();
  }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::open_new_file() {
  // Mode 0666 less the umask, as for any new file.
  fd_ = ::openat(directory_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) return;
  std::optional<std::string> name = make_temporary_name(directory_.get(), [&](const char* candidate) {
    fd_ = ::openat(directory_.get(), candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd_ >= 0;
  });
  if (!name) {
    open_error_ = errno;
    return;
  }
  temporary_name_ = std::move(*name);
}

support::Result<Placement> ReplacementFile::replace_with(std::string_view content) {
  if (fd_ < 0) return refused(open_error_);
  if (support::Result<void> written = support::write_all(fd_, content); !written) {
    return std::unexpected(written.error());
  }
  if (temporary_name_.empty()) {
    if (!existing_) return link_unnamed_file();
    std::optional<std::string> name = make_temporary_name(directory_.get(), [&](const char* candidate) {
      return link_open_file(fd_, directory_.get(), candidate);
    });
    if (!name) return refused(errno);
    temporary_name_ = std::move(*name);
  }
  // Closing reports what a full disk or a quota held back.
  if (::close(std::exchange(fd_, -1)) != 0) return failed(errno);
  if (existing_) return put_over_existing();
  const EndingSignalsHeld held;
  if (!rename_without_replacing(directory_.get(), temporary_name_.c_str(), target_name_.c_str())) {
    return refused(errno);
  }
  forget_temporary_name();
  return Placement::kPlaced;
}

// The complete file goes in place of the existing file found at the
// target's name and of no other, whose owner and mode it has: the two names
// are swapped, and the file then under the temporary name must be the one
// found, or it gets its name back.
support::Result<Placement> ReplacementFile::put_over_existing() {
  const int directory = directory_.get();
  const char* temporary = temporary_name_.c_str();
  const char* target = target_name_.c_str();
  const EndingSignalsHeld held;
  if (::renameat2(directory, temporary, directory, target, RENAME_EXCHANGE) == 0) {
    if (!holds_found_file(temporary)) {
      // Should that fail, what has the temporary name now is not ours.
      if (::renameat2(directory, temporary, directory, target, RENAME_EXCHANGE) != 0) forget_temporary_name();
      return name_taken();
    }
    ::unlinkat(directory, temporary, 0);
  } else if (errno == ENOENT) {
    return name_taken();
  } else if (errno != EINVAL) {
    return refused(errno);
  } else {
    // A file system that cannot swap two names: the name is checked, then
    // renamed over.
    if (!holds_found_file(target)) return name_taken();
    if (::renameat(directory, temporary, directory, target) != 0) return refused(errno);
  }
  forget_temporary_name();
  return Placement::kPlaced;
}

// A new file that has no name gets the target's name at once, complete: an
// end at any moment leaves nothing of it.
support::Result<Placement> ReplacementFile::link_unnamed_file() {
  // The close of a copy of the descriptor reports what a full disk or a
  // quota held back (the file system learns of every close), while the
  // other keeps the file for its linking.
  const support::FileDescriptor kept(::dup(fd_));
  if (kept.get() < 0 || ::close(std::exchange(fd_, -1)) != 0) return failed(errno);
  if (!link_open_file(kept.get(), directory_.get(), target_name_.c_str())) return refused(errno);
  return Placement::kPlaced;
}

bool ReplacementFile::keep_owner_and_mode(const struct stat& existing) {
  struct stat created {};
  if (::fstat(fd_, &created) != 0) return false;
  if ((created.st_uid != existing.st_uid || created.st_gid != existing.st_gid) &&
      ::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
    return false;
  }
  // After the owner: a change of owner clears the set-user-ID bit.
  return ::fchmod(fd_, existing.st_mode & 07777) == 0;
}

bool ReplacementFile::holds_found_file(const char* name) const {
  struct stat there {};
  return ::fstatat(directory_.get(), name, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         there.st_dev == existing_->st_dev && there.st_ino == existing_->st_ino;
}

support::Result<Placement> ReplacementFile::refused(int error_number) {
  if (!existing_) {
    // Nothing at a new file's name is ever replaced.
    if (error_number != EEXIST) return failed(error_number);
    return name_taken();
  }
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:  // a mount point
    case EXDEV: discard(); return Placement::kRefused;
    // Above all a full disk or quota: writing in place would lose the old
    // content part way.
    default: return failed(error_number);
  }
}

support::Result<Placement> ReplacementFile::name_taken() {
  discard();
  return Placement::kNameTaken;
}

support::Result<Placement> ReplacementFile::failed(int error_number) {
  discard();
  return support::fail_with_system_error(error_number);
}

void ReplacementFile::forget_temporary_name() {
  stop_removing_name_on_signal();
  temporary_name_.clear();
}

void ReplacementFile::discard() {
  if (!temporary_name_.empty()) {
    const EndingSignalsHeld held;
    ::unlinkat(directory_.get(), temporary_name_.c_str(), 0);
    forget_temporary_name();
  }
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace scriblon::cli
