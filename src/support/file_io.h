#pragma once

#include <cstddef>
#include <string>

#include "support/error_chain.h"

namespace scriblon::support {

// Each failure carries one message: the system's error text (or one of the
// texts below). Callers add the context that names the step and the path.

// No read takes more than this: a device or pipe may never end, and a sparse
// file costs nothing on disk. Far above any real document, whose tree alone
// takes about ten times its size in memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;
inline constexpr const char* kTooLargeText = "larger than the read limit of 256 MiB";
inline constexpr const char* kNotRegularText = "not a regular file";
inline constexpr const char* kNulInPathText = "path contains a NUL byte";

// Reads a whole regular file as bytes. Anything else at the path (a FIFO, a
// device, a socket, a directory, or a link to one) fails at once: opening it
// never waits for a writer.
Result<std::string> read_file_bytes(const std::string& path);

// Reads a whole regular file and checks that it is UTF-8 ("stream did not
// contain valid UTF-8" otherwise).
Result<std::string> read_file_text(const std::string& path);

// Reads a path the user named, as given: a pipe or a device is read too (a
// FIFO waits for its writer), up to kMaxReadBytes. Checked as UTF-8.
Result<std::string> read_named_input_text(const std::string& path);

// Creates or truncates `path` and writes `content` whole. The parent
// directory is not created.
Result<void> write_file(const std::string& path, std::string_view content);

// Writes `content` whole to the open file `fd`.
Result<void> write_all(int fd, std::string_view content);

// The system's text for an errno value.
std::string system_error_text(int error_number);

// A failure whose one message is the system's text for `error_number`.
std::unexpected<ErrorChain> fail_with_system_error(int error_number);

}  // namespace scriblon::support
