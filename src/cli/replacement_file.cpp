#include "cli/replacement_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

#include "cli/signal_cleanup.h"
#include "support/file_io.h"

namespace scriblon::cli {
namespace {

namespace fs = std::filesystem;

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

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target, const struct stat* existing)
    : target_name_(target.filename().string()) {
  directory_fd_ = ::open(target.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd_ < 0) {
    open_error_ = errno;
    return;
  }
  // Mode 0666 less the umask, as for any new file.
  fd_ = ::openat(directory_fd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    std::optional<std::string> name = make_temporary_name(directory_fd_, [&](const char* candidate) {
      fd_ = ::openat(directory_fd_, candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      return fd_ >= 0;
    });
    if (!name) {
      open_error_ = errno;
      return;
    }
    temporary_name_ = std::move(*name);
  }
  if (existing != nullptr && !keep_owner_and_mode(*existing)) {
    open_error_ = errno;
    discard();
  }
}

ReplacementFile::~ReplacementFile() {
  discard();
  if (directory_fd_ >= 0) ::close(directory_fd_);
}

support::Result<bool> ReplacementFile::replace_with(std::string_view content) {
  if (fd_ < 0) return refused(open_error_);
  if (support::Result<void> written = support::write_all(fd_, content); !written) {
    return std::unexpected(written.error());
  }
  if (temporary_name_.empty()) {
    // Through /proc any user may name the file; AT_EMPTY_PATH also works
    // without /proc but needs a privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    std::optional<std::string> name = make_temporary_name(directory_fd_, [&](const char* candidate) {
      return ::linkat(AT_FDCWD, self.c_str(), directory_fd_, candidate, AT_SYMLINK_FOLLOW) == 0 ||
             (errno == ENOENT && ::linkat(fd_, "", directory_fd_, candidate, AT_EMPTY_PATH) == 0);
    });
    if (!name) return refused(errno);
    temporary_name_ = std::move(*name);
  }
  // Closing reports what a full disk or a quota held back.
  if (::close(std::exchange(fd_, -1)) != 0) {
    const int error_number = errno;
    discard();
    return support::fail_with_system_error(error_number);
  }
  const EndingSignalsHeld held;
  if (::renameat(directory_fd_, temporary_name_.c_str(), directory_fd_, target_name_.c_str()) != 0) {
    return refused(errno);
  }
  stop_removing_name_on_signal();
  temporary_name_.clear();
  return true;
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

support::Result<bool> ReplacementFile::refused(int error_number) {
  discard();
  switch (error_number) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:  // a mount point
    case EXDEV: return false;
    // Above all a full disk or quota: writing in place would lose the old
    // content part way.
    default: return support::fail_with_system_error(error_number);
  }
}

void ReplacementFile::discard() {
  if (!temporary_name_.empty()) {
    const EndingSignalsHeld held;
    ::unlinkat(directory_fd_, temporary_name_.c_str(), 0);
    stop_removing_name_on_signal();
    temporary_name_.clear();
  }
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace scriblon::cli
