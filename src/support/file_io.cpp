/*
 * Reads and writes whole files through POSIX calls. Each failure becomes an ErrorChain whose one
 * message is the system's error text or one of the fixed texts. Every read goes through one loop
 * that caps the content at kMaxReadBytes, and the text readers then check the result for UTF-8.
 * Writes loop until every byte is out, and write_file closes its descriptor explicitly so that a
 * failing close is reported.
 */
#include "support/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "support/file_descriptor.h"
#include "support/unicode.h"

namespace scriblon::support {

std::string system_error_text(int error_number) { return std::strerror(error_number); }

std::unexpected<ErrorChain> fail_with_system_error(int error_number) {
  return fail(system_error_text(error_number));
}

namespace {

// errno must be read right after the failing call, before another call can change it.
std::unexpected<ErrorChain> fail_with_errno() { return fail_with_system_error(errno); }

enum class Accept { regular_files, anything };

// One reading loop for every file the program reads, bounded by kMaxReadBytes.
Result<std::string> read_bounded(const std::string& path, Accept accept) {
  // The system would open the name up to the NUL: another file.
  if (path.find('\0') != std::string::npos) return fail(kNulInPathText);
  // Non-blocking, so that a FIFO without a writer is opened and refused
  // rather than waited on; the flag is harmless on a regular file.
  const int flags = O_RDONLY | O_CLOEXEC | (accept == Accept::regular_files ? O_NONBLOCK | O_NOCTTY : 0);
  FileDescriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) return fail_with_errno();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return fail_with_errno();
  const bool regular = S_ISREG(info.st_mode);
  if (accept == Accept::regular_files && !regular) {
    // A directory gets the system's EISDIR text; any other non-regular kind gets kNotRegularText.
    return fail(S_ISDIR(info.st_mode) ? system_error_text(EISDIR) : kNotRegularText);
  }
  std::string content;
  if (regular) {
    // The reported size is checked first, so an oversized regular file fails before anything is
    // read.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes) return fail(kTooLargeText);
    // Read into one allocation of its final size.
    content.reserve(static_cast<std::size_t>(info.st_size));
  }
  // The loop does not rely on st_size, so pipes and devices, whose size is not known ahead, are
  // read the same way.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    // A read of 0 bytes is end of file.
    if (n == 0) break;
    if (n < 0) {
      // A read interrupted by a signal is retried, not reported.
      if (errno == EINTR) continue;
      return fail_with_errno();
    }
    // The check is written as a subtraction so it cannot overflow itself. content.size() never
    // exceeds kMaxReadBytes here, because every append passes this check.
    if (static_cast<std::size_t>(n) > kMaxReadBytes - content.size()) return fail(kTooLargeText);
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

Result<std::string> checked_utf8(Result<std::string> bytes) {
  // A failed read passes through unchanged; only bytes that were read are checked.
  if (bytes && !is_valid_utf8(*bytes)) return fail(kInvalidUtf8Text);
  return bytes;
}

}  // namespace

Result<std::string> read_file_bytes(const std::string& path) {
  return read_bounded(path, Accept::regular_files);
}

Result<std::string> read_file_text(const std::string& path) { return checked_utf8(read_file_bytes(path)); }

Result<std::string> read_named_input_text(const std::string& path) {
  return checked_utf8(read_bounded(path, Accept::anything));
}

Result<void> write_file(const std::string& path, std::string_view content) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) return fail_with_errno();
  if (Result<void> written = write_all(fd.get(), content); !written) return written;
  // Close is checked only after every byte is written. An early return still closes through the
  // destructor, but its result is not seen.
  if (!fd.close()) return fail_with_errno();
  return {};
}

Result<void> write_all(int fd, std::string_view content) {
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail_with_errno();
    }
    // A short write continues from where it stopped.
    written += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace scriblon::support
